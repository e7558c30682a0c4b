/*
 * Checks DOM trees against the model in two ways. While a tree is being edited, CompareTrees walks
 * both sides together and records which DOM node stands for which model node; CompareMember then
 * uses that record to test that the kit's lookups return those very nodes. For saved text, Reading
 * and ExpectedReading turn a DOM tree and a model tree into strings through one shared ReadTree,
 * so the two can be compared as plain text, and SaveOutcome tells beforehand whether a save has to
 * succeed. The comparisons return the first difference as a message, with an empty string for
 * none.
 */
#include "kit_roundtrip/tree_checks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include "altova/exception.h"
#include "altova/frame.h"

namespace kitfuzz {
namespace {

using xercesc::DOMNode;

const Text kXmlnsUri = u"http://www.w3.org/2000/xmlns/";

// Xerces gives a null local name for nodes made without namespace support, so the node name stands
// in for it there.
Text LocalOf(const DOMNode* node) { return FromDom(node->getLocalName() != nullptr ? node->getLocalName() : node->getNodeName()); }
std::string Bytes(const Text& text) { return Narrow(text); }

std::string Where(const Node* element) { return "<" + Bytes(element->name) + ">"; }

// Checks the element alone; its children are left to CompareTrees. Attribute order is ignored,
// since a DOM attribute map has no order that has to match the model's.
std::string CompareElement(const Node* m, const DOMNode* d) {
  if (d->getNodeType() != DOMNode::ELEMENT_NODE) return "an element of the model is another node: " + Where(m);
  if (FromDom(d->getNamespaceURI()) != m->ns || LocalOf(d) != m->name) {
    return "the element " + Where(m) + " is named " + Bytes(LocalOf(d)) + " in {" + Bytes(FromDom(d->getNamespaceURI())) +
           "}";
  }
  const xercesc::DOMNamedNodeMap* map = d->getAttributes();
  if (map->getLength() != m->attributes.size()) {
    return "the element " + Where(m) + " has " + std::to_string(map->getLength()) + " attributes, the model " +
           std::to_string(m->attributes.size());
  }
  // Equal counts plus one distinct model attribute per DOM attribute make the match one to one.
  // Without these marks, two DOM attributes of the same namespace and name could both match a
  // single model entry and hide a missing one.
  std::vector<bool> matched(m->attributes.size(), false);
  for (XMLSize_t i = 0; i < map->getLength(); ++i) {
    const DOMNode* a = map->item(i);
    const Text ns = FromDom(a->getNamespaceURI());
    const Text name = LocalOf(a);
    bool found = false;
    for (std::size_t k = 0; k < m->attributes.size() && !found; ++k) {
      const Attribute& model = m->attributes[k];
      if (!matched[k] && model.ns == ns && model.name == name) {
        if (model.value != FromDom(a->getNodeValue())) {
          return "the attribute " + Bytes(name) + " of " + Where(m) + " holds \"" + Bytes(FromDom(a->getNodeValue())) +
                 "\", the model \"" + Bytes(model.value) + "\"";
        }
        matched[k] = found = true;
      }
    }
    if (!found) return "the element " + Where(m) + " has an attribute the model lacks: " + Bytes(name);
  }
  return std::string();
}

// Stricter than ReadTree: here a CDATA section where the model has text is a difference, while a
// reading runs the two together. Elements never get here, because CompareTrees sends them to
// CompareElement.
std::string CompareLeaf(const Node* m, const DOMNode* d) {
  short expected = DOMNode::TEXT_NODE;
  switch (m->type) {
    case Type::Text: expected = DOMNode::TEXT_NODE; break;
    case Type::CData: expected = DOMNode::CDATA_SECTION_NODE; break;
    case Type::Comment: expected = DOMNode::COMMENT_NODE; break;
    case Type::Instruction: expected = DOMNode::PROCESSING_INSTRUCTION_NODE; break;
    default: break;
  }
  if (d->getNodeType() != expected) return "a leaf \"" + Bytes(m->value) + "\" of the model is another node";
  if (m->type == Type::Instruction && FromDom(d->getNodeName()) != m->name) return "an instruction has another target";
  if (FromDom(d->getNodeValue()) != m->value) {
    return "a leaf holds \"" + Bytes(FromDom(d->getNodeValue())) + "\", the model \"" + Bytes(m->value) + "\"";
  }
  return std::string();
}

// Characters XML cannot carry, as the writer puts them down: spaces.
Text Carried(Text text) {
  // Replaces one unit by one unit, so the length stays the same: a, U+0001, b becomes a, space, b.
  // Tab, line feed and carriage return are kept, and so are lone surrogates, U+FFFE and U+FFFF.
  for (char16_t& c : text) {
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') c = u' ';
  }
  return text;
}

// The code point at i (a pair read as one), i left on its last unit.
char32_t CodePoint(const Text& text, std::size_t& i) {
  // Callers advance i themselves afterwards, so a pair is consumed by the extra step here. D83D
  // DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex. A surrogate without its partner comes
  // back as its own value.
  const char32_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    ++i;
    return 0x10000 + ((c - 0xD800) << 10) + (text[i] - 0xDC00);
  }
  return c;
}

// Compares whole code points, so a pair counts by the character it encodes and not by its two
// units. An empty text fits.
bool Fits(const Text& text, char32_t highest) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (CodePoint(text, i) > highest) return false;
  }
  return true;
}

// A comment as written: controls as spaces, what the encoding lacks as "?".
Text CommentAsWritten(const Text& comment, char32_t highest) {
  const Text carried = Carried(comment);
  Text out;
  for (std::size_t i = 0; i < carried.size(); ++i) {
    // Remembers where the character began, as CodePoint may move i on to the second unit of a
    // pair. A kept character is then copied as one or two units, and a replaced pair gives a
    // single question mark.
    const std::size_t first = i;
    const char32_t c = CodePoint(carried, i);
    const bool xml = (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
    // ASCII is kept whatever highest is. With highest at FF hex, U+00E9 stays and U+20AC becomes a
    // question mark; a lone surrogate, U+FFFE or U+FFFF becomes one even when highest would cover
    // it.
    if (c >= 0x80 && (c > highest || !xml)) {
      out.push_back(u'?');
    } else {
      out.append(carried, first, i - first + 1);
    }
  }
  return out;
}

// The reading of one tree, from either side: each node through `view`.
struct ReadNode {
  // Has no default, so a view has to set it on each path: ReadTree switches on it.
  Type type;
  Text ns, name, value;
  std::vector<std::pair<Text, Text>> attributes;  // "{ns}name", value
};

// Writes the tree as one string, using its own stack of open elements instead of recursion, so a
// deep tree does not exhaust the call stack. Both sides go through this one function; a change to
// the format therefore affects them alike, and only the children and view callables differ.
template <class N, class Children, class View>
Text ReadTree(const N* root, Children children, View view) {
  Text out;
  // An element whose end is not yet written: next indexes the child to read, run gathers adjacent
  // text until something interrupts it, and elements tells whether any child is an element, which
  // decides if blank runs count.
  struct Open {
    std::vector<const N*> children;
    std::size_t next;
    Text run;
    bool elements;
  };
  std::vector<Open> open;
  auto start = [&](const N* element, bool isRoot) {
    (void)isRoot;
    const ReadNode r = view(element);
    out += u"<{" + r.ns + u"}" + r.name;
    std::vector<Text> attributes;
    for (const auto& [name, value] : r.attributes) attributes.push_back(u" " + name + u"=" + value);
    // Sorting the composed strings removes the storage order, which may differ between a DOM map
    // and the model.
    std::sort(attributes.begin(), attributes.end());
    for (const Text& a : attributes) out += a;
    out += u">";
    Open o{children(element), 0, Text(), false};
    for (const N* c : o.children) o.elements = o.elements || view(c).type == Type::Element;
    open.push_back(std::move(o));
  };
  // Ends the current text run. A blank run is dropped only if the element also has element
  // children: for the children text x, element b, line feed, only [x] is written, while a lone
  // space in an element without element children is kept as [ ].
  auto flush = [&](Open& o) {
    const bool blank = o.run.find_first_not_of(u" \t\n\r") == Text::npos;
    if (!o.run.empty() && !(blank && o.elements)) out += u"[" + o.run + u"]";
    o.run.clear();
  };
  start(root, true);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next == top.children.size()) {
      flush(top);
      out += u"</>";
      open.pop_back();
      continue;
    }
    const N* child = top.children[top.next++];
    const ReadNode r = view(child);
    switch (r.type) {
      case Type::Text:
      case Type::CData: top.run += r.value; break;
      case Type::Element:
        // The order matters: start pushes onto open, which may reallocate it and leave top
        // dangling. The run has to be flushed before that, and top is not touched afterwards.
        flush(top);
        start(child, false);
        break;
      case Type::Comment:
        flush(top);
        out += u"<!--" + r.value + u"-->";
        break;
      case Type::Instruction:
        flush(top);
        out += u"<?" + r.name + u" " + r.value + u"?>";
        break;
    }
  }
  return out;
}

// Encodes by code point, for example U+20AC as E2 82 AC. A lone surrogate is put out as three
// bytes instead of being dropped, so it still shows when two readings are compared.
std::string Utf8(const Text& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = CodePoint(text, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// True only when the whole target is xml in any mix of case; a longer target such as
// xml-stylesheet gives false. Setting bit 20 hex folds ASCII capitals, turning X (58) into x (78).
bool StartsXml(const Text& target) {
  return target.size() == 3 && (target[0] | 0x20) == u'x' && (target[1] | 0x20) == u'm' && (target[2] | 0x20) == u'l';
}

}  // namespace

// Entries are added to seen and never cleared here, so one map can gather several trees;
// Session::CompareAll empties it once before its round. After a difference the map covers only the
// nodes reached so far.
std::string CompareTrees(const Node* model, const DOMNode* dom, Correspondence& seen) {
  std::vector<std::pair<const Node*, const DOMNode*>> pending{{model, dom}};
  while (!pending.empty()) {
    // Copied and not bound by reference, because pop_back destroys the entry.
    const auto [m, d] = pending.back();
    pending.pop_back();
    if (d == nullptr) return "the model has a node the tree lacks, under " + (m->parent ? Where(m->parent) : "");
    seen[m] = d;
    std::string difference = m->type == Type::Element ? CompareElement(m, d) : CompareLeaf(m, d);
    if (!difference.empty()) return difference;
    if (m->type != Type::Element) continue;
    std::vector<const DOMNode*> children;
    for (const DOMNode* c = d->getFirstChild(); c != nullptr; c = c->getNextSibling()) children.push_back(c);
    // The counts have to agree before the push below, which indexes both child lists with the same
    // i.
    if (children.size() != m->children.size()) {
      return "the element " + Where(m) + " has " + std::to_string(children.size()) + " children, the model " +
             std::to_string(m->children.size());
    }
    // Pushed last to first so that the stack yields document order: for a holding b and d, with c
    // in b, the visits are a, b, c, d. The difference reported is thus the first in the document.
    for (std::size_t i = children.size(); i-- > 0;) pending.emplace_back(m->children[i], children[i]);
  }
  return std::string();
}

// Needs seen to come from a comparison made after the last edit, or the identity checks would run
// against outdated nodes. Attributes have no entries in seen, so for them only count, presence,
// text and the refusal past the end are checked.
std::string CompareMember(const altova::CNode& owner, Node* model, int kind, const std::string& ns,
                          const std::string& name, const Correspondence& seen) {
  const Text wideNs = Widen(ns);
  const Text wideName = Widen(name);
  const std::vector<Text> texts = MemberTexts(model, kind, wideNs, wideName);
  std::vector<Node*> occurrences;
  if (kind != kAttribute) occurrences = Occurrences(model, kind, wideNs, wideName);
  const std::string member = "member " + name + " of kind " + std::to_string(kind);
  const int count = owner.ChildCountInternal(kind, ns, name);
  if (count != static_cast<int>(texts.size())) {
    return member + ": the kit counts " + std::to_string(count) + ", the model " + std::to_string(texts.size());
  }
  if (owner.InternalHasChild(kind, wideNs, wideName) != !texts.empty()) return member + ": the presence test is wrong";
  for (int i = 0; i < count; ++i) {
    xercesc::DOMNode* found = nullptr;
    try {
      // Alternates between the wide and narrow overloads, so a member with two or more occurrences
      // exercises both.
      found = i % 2 == 0 ? owner.InternalGetAt(kind, wideNs, wideName, i) : owner.InternalGetAt(kind, ns, name, i);
    } catch (const altova::CAltovaException& e) {
      return member + ": occurrence " + std::to_string(i) + " is refused: " + e.GetInfo();
    }
    const std::string text = altova::CNode::GetNodeTextValue(found);
    if (text != Narrow(texts[static_cast<std::size_t>(i)])) {
      return member + ": occurrence " + std::to_string(i) + " reads \"" + text + "\", the model \"" +
             Narrow(texts[static_cast<std::size_t>(i)]) + "\"";
    }
    if (kind != kAttribute) {
      const auto mapped = seen.find(occurrences[static_cast<std::size_t>(i)]);
      // A model node absent from seen skips the identity check; its text has been compared
      // already.
      if (mapped != seen.end() && mapped->second != found) {
        return member + ": occurrence " + std::to_string(i) + " is another node";
      }
    }
  }
  try {
    // Index count is one past the last, so returning normally is the error. Only the kit's
    // exception with the no-occurrence message passes; an exception of another type leaves this
    // function.
    owner.InternalGetAt(kind, wideNs, wideName, count);
    return member + ": an occurrence past the last is found";
  } catch (const altova::CAltovaException& e) {
    if (e.GetInfo() != altova::messages::kNoOccurrence) return member + ": past the last: " + e.GetInfo();
  }
  // by walking, as the callers iterate
  xercesc::DOMNode* walked = owner.InternalGetFirstChild(kind, wideNs, wideName);
  // The walk has to meet the same nodes in the same order as the lookups by index, and after count
  // steps it must have reached null, which is checked below.
  for (int i = 0; kind != kAttribute && i < count; ++i) {
    const auto mapped = seen.find(occurrences[static_cast<std::size_t>(i)]);
    if (walked == nullptr || (mapped != seen.end() && mapped->second != walked)) {
      return member + ": walking, occurrence " + std::to_string(i) + " is another node";
    }
    walked = owner.InternalGetNextChild(kind, wideNs, wideName, walked);
  }
  if (kind != kAttribute && walked != nullptr) return member + ": walking finds more occurrences than there are";
  if (kind == kAttribute && (walked == nullptr) != (count == 0)) return member + ": the first occurrence is wrong";
  return std::string();
}

std::string Reading(const DOMNode* root) {
  auto children = [](const DOMNode* element) {
    std::vector<const DOMNode*> list;
    for (const DOMNode* c = element->getFirstChild(); c != nullptr; c = c->getNextSibling()) list.push_back(c);
    return list;
  };
  auto view = [](const DOMNode* node) {
    ReadNode r;
    switch (node->getNodeType()) {
      case DOMNode::ELEMENT_NODE: {
        r.type = Type::Element;
        r.ns = FromDom(node->getNamespaceURI());
        r.name = LocalOf(node);
        const xercesc::DOMNamedNodeMap* map = node->getAttributes();
        for (XMLSize_t i = 0; i < map->getLength(); ++i) {
          const DOMNode* a = map->item(i);
          if (FromDom(a->getNamespaceURI()) == kXmlnsUri) continue;
          r.attributes.emplace_back(u"{" + FromDom(a->getNamespaceURI()) + u"}" + LocalOf(a), FromDom(a->getNodeValue()));
        }
        break;
      }
      case DOMNode::TEXT_NODE: r.type = Type::Text; r.value = FromDom(node->getNodeValue()); break;
      case DOMNode::CDATA_SECTION_NODE: r.type = Type::CData; r.value = FromDom(node->getNodeValue()); break;
      case DOMNode::COMMENT_NODE: r.type = Type::Comment; r.value = FromDom(node->getNodeValue()); break;
      case DOMNode::PROCESSING_INSTRUCTION_NODE:
        r.type = Type::Instruction;
        r.name = FromDom(node->getNodeName());
        r.value = FromDom(node->getNodeValue());
        break;
      // Another kind of node is given a fixed text so that it shows up in the reading instead of
      // vanishing from it.
      default: r.type = Type::Comment; r.value = u"(a node of another kind)"; break;
    }
    return r;
  };
  return Utf8(ReadTree(root, children, view));
}

// rootNs and rootName go together: only rootName is tested before both are dereferenced. The
// override applies to the root alone, recognised by its address.
std::string ExpectedReading(const Node* root, char32_t highest, const Text* rootNs, const Text* rootName) {
  auto children = [](const Node* element) { return std::vector<const Node*>(element->children.begin(), element->children.end()); };
  auto view = [&](const Node* node) {
    ReadNode r;
    r.type = node->type;
    r.ns = node == root && rootName != nullptr ? *rootNs : node->ns;
    r.name = node == root && rootName != nullptr ? *rootName : node->name;
    // Only comments get question marks for characters above highest; in other values such
    // characters stay as they are. Names are not altered at all, since SaveOutcome refuses those
    // the encoding lacks.
    r.value = node->type == Type::Comment ? CommentAsWritten(node->value, highest) : Carried(node->value);
    for (const Attribute& a : node->attributes) {
      if (a.ns == kXmlnsUri) continue;
      r.attributes.emplace_back(u"{" + a.ns + u"}" + a.name, Carried(a.value));
    }
    return r;
  };
  return Utf8(ReadTree(root, children, view));
}

// The reason has to be empty on entry, because the instruction loop takes any non-empty reason as
// a refusal. A refusal found anywhere outweighs either, which is only looked at once the whole
// tree has been checked.
SaveRule SaveOutcome(const Node* root, char32_t highest, std::string& reason, const Text* rootNs,
                     const Text* rootName) {
  // First what decides for sure, then what leaves either answer open.
  bool namespaces = false;
  bool either = false;
  unsigned long long work = 0;
  std::vector<std::pair<const Node*, int>> pending{{root, 1}};
  // Instructions are put aside until the walk is over, as the colon rule depends on whether
  // namespaces occur anywhere in the tree, including elements visited later.
  std::vector<const Node*> instructions;
  while (!pending.empty()) {
    const auto [n, depth] = pending.back();
    pending.pop_back();
    if (n->type == Type::Instruction) instructions.push_back(n);
    if (n->type != Type::Element) continue;
    // The root has depth 1, so depth 10000 and 900 attributes are still within bounds, and 10001
    // or 901 leave the answer open.
    if (depth > 10000 || n->attributes.size() > 900) either = true;
    // Adds depth times one plus the attribute count: an element at depth 3 with 4 attributes adds
    // 15.
    work += static_cast<unsigned long long>(depth) * (1 + n->attributes.size());
    // A renamed root is judged by the given name and namespace only; its own name, namespace and
    // prefix are ignored, but its attributes are still checked below.
    if (n == root && rootName != nullptr) {
      if (!rootNs->empty()) namespaces = true;
      if (!Fits(*rootName, highest)) {
        reason = "the root name has a character the encoding lacks";
        return SaveRule::Refuse;
      }
    } else {
      if (!n->ns.empty() || n->name.find(u"xmlns") != Text::npos) namespaces = true;
      if (!Fits(n->prefix, highest)) either = true;
      if (!Fits(n->name, highest)) {
        reason = "the name of an element has a character the encoding lacks";
        return SaveRule::Refuse;
      }
    }
    for (const Attribute& a : n->attributes) {
      if (!a.ns.empty() || a.name.find(u"xmlns") != Text::npos) namespaces = true;
      // In a namespace declaration the local name is the prefix being declared, so an unwritable
      // one leaves the answer open, as an unwritable prefix does. In other attributes an
      // unwritable name forces a refusal.
      if (!Fits(a.prefix, highest) || (a.ns == kXmlnsUri && !Fits(a.name, highest))) either = true;
      if (a.ns != kXmlnsUri && !Fits(a.name, highest)) {
        reason = "the name of an attribute has a character the encoding lacks";
        return SaveRule::Refuse;
      }
    }
    for (const Node* c : n->children) pending.emplace_back(c, depth + 1);
  }
  for (const Node* pi : instructions) {
    // The tests run on the data as written, after controls became spaces: U+0001 followed by x
    // starts with a space and is refused. If several rules apply, the last one sets the reason.
    const Text data = Carried(pi->value);
    if (StartsXml(pi->name)) reason = "an instruction's target is xml";
    if (data.find(u"?>") != Text::npos) reason = "an instruction's data holds ?>";
    if (!data.empty() && (data[0] == u' ' || data[0] == u'\t' || data[0] == u'\n')) {
      reason = "an instruction's data starts with white space";
    }
    if (data.find(u'\r') != Text::npos) reason = "an instruction's data holds a carriage return";
    if (!Fits(pi->name, highest) || !Fits(data, highest)) reason = "an instruction has a character the encoding lacks";
    if (namespaces && pi->name.find(u':') != Text::npos) reason = "an instruction's target has a colon";
    if (!reason.empty()) return SaveRule::Refuse;
  }
  // The limit is 134217728 and counts only with namespaces. A chain of 10000 nested elements
  // without attributes comes to 50005000 and stays below it; with two attributes on each it
  // reaches 150015000 and leaves the answer open.
  if (namespaces && work > (1ULL << 27)) either = true;
  return either ? SaveRule::Either : SaveRule::Save;
}

}  // namespace kitfuzz
