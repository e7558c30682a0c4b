// The edits, one per line, on the current object (names and values are the
// rest of the line's words; NS is a digit choosing a namespace, K a node kind:
// 0 element, 1 attribute, 2 text, 3 CDATA, 4 instruction):
//   a K NAME NS VALUE       append
//   i K NAME NS AT VALUE    insert at AT
//   p K NAME NS AT VALUE    replace the text at AT
//   r K NAME NS AT          remove at AT
//   R NAME                  remove every element NAME (the frame's Remove)
//   t NAME NS VALUE         an attribute in a namespace (InternalSetAttribute)
//   e VALUE                 the element's text (InternalSetElementValue)
//   n NAME NS AT VALUE      an object built apart, with an attribute and a
//                           text, inserted at AT
//   j                       prefix adjustment of the element and its attributes
//   c AT  /  u  /  o        the AT-th child element / the parent / the root, as the current object
//   N S                     slot S: a new default-constructed object
//   S S  /  K S             the current object: slot S's / slot S: the current one (copies)
//   P S NAME NS             place slot S's object at the end (Add)
//   I S NAME NS AT          place it at AT (Insert...At)
//   X S NAME NS AT          place it instead of the AT-th (Replace...At)
//   D S                     take it out (Remove(child))
//   F N NAME1 NAME2 W       N elements, named in turn, with blank lines and tabs between them when W is 1
//   x P N NAME1 NAME2       a pattern of N edits (see Pattern)
//   T                       members read on two threads at once, each through its own objects
//   H N R                   copies of every object held, made here, read on 2 + N % 3 threads at once, R rounds
//   M D N NAME              5 + D % 5 loaded documents of N elements NAME each, read and edited in turn
//                           with the current object's members, the work counted
//   W N NAME G              the first NAME child copied N times into another document (into a new one
//                           each time, released at once, when G is 1), each copy written to, while
//                           another thread reads the current object's members between the copies
//   g NAME HOW T            the host's walk by GetNext over the NAME children, each current object
//                           placed into another document holding T % 4 NAME (HOW 0: appended, 1:
//                           inserted at 0) before GetNext (refused), or after it (the whole list)
//   Z P N NAME              reads of NAME by index with look-ups of the first between them, in the
//                           order P (see IndexZeroLookups), N steps, the work counted
//   y AT NS NAME            through the DOM: the current element (AT 0) or its (AT-1)-th child element renamed
//   z AT                    through the DOM: the AT-th child node taken out
//   w AT NS NAME VALUE      through the DOM: an element with a text put before the AT-th child node
//   v AT VALUE              through the DOM: the AT-th child node's value changed (user data for an element)
//   q NAME NS NEW           through the DOM: the attribute NAME renamed NEW
//   s F [NAME NS]           save (F: 1 ISO-8859-1, 2 without the declaration) and load back, the root
//                           named NAME in NS ("qmx" in none without them; its own name for "-")
#include "kit_roundtrip/documents.h"

#include <string>
#include <vector>

#include "altova/doc.h"
#include "altova/exception.h"
#include "kit_roundtrip/editor.h"

namespace kitfuzz {
namespace {

const char* const kNamespaces[] = {"", "urn:a", "urn:b", "http://www.w3.org/2001/XMLSchema-instance"};
constexpr std::size_t kMaxEditLines = 2000;

// The words of an edit line after its letter.
struct Words {
  explicit Words(const std::string& line) : rest(line.size() > 1 ? line.substr(2) : std::string()) {}
  std::string Next() {
    const std::size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
    return word;
  }
  int Number() {
    const std::string word = Next();
    int n = 0;
    for (char c : word) {
      if (c < '0' || c > '9' || n > 100000) break;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  const char* Namespace() { return kNamespaces[Number() % 4]; }
  std::string rest;
};

int KindOf(int digit) {
  static const int kKinds[] = {kElement, kAttribute, kText, kCData, kInstruction};
  return kKinds[digit % 5];
}

void Edit(Editor& editor, const std::string& line) {
  Session& session = editor.session();
  Words words(line);
  const char letter = line[0];
  // the edits of the current object, while the model knows what it designates
  const bool onCurrent = session.CellOf(session.current()).known;
  switch (letter) {
    case 'a':
    case 'i':
    case 'p':
    case 'r': {
      const int kind = KindOf(words.Number());
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      const int at = letter == 'a' ? 0 : words.Number();
      if (!onCurrent || !editor.Budget()) break;
      if (letter == 'a') editor.Append(kind, name, ns, words.rest);
      if (letter == 'i') editor.InsertAt(kind, name, ns, at, words.rest);
      if (letter == 'p') editor.ReplaceAt(kind, name, ns, at, words.rest);
      if (letter == 'r') editor.RemoveAt(kind, name, ns, at);
      break;
    }
    case 'R':
      if (onCurrent && editor.Budget()) editor.RemoveAll(words.Next());
      break;
    case 't': {
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      if (onCurrent && editor.Budget()) editor.SetAttribute(name, ns, words.rest);
      break;
    }
    case 'e':
      if (onCurrent && editor.Budget()) editor.SetElementValue(words.rest);
      break;
    case 'n': {
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      const int at = words.Number();
      if (onCurrent && editor.Budget()) editor.BuiltApart(name, ns, at, words.rest);
      break;
    }
    case 'j':
      if (onCurrent && editor.Budget()) editor.AdjustPrefixes();
      break;
    case 'c':
      if (onCurrent) editor.Down(words.Number());
      break;
    case 'u':
      if (onCurrent) editor.Up();
      break;
    case 'o': editor.BackToRoot(); break;
    case 'N': editor.NewObject(session.slot(words.Number())); break;
    case 'S': session.Share(session.current(), session.slot(words.Number())); break;
    case 'K': session.Share(session.slot(words.Number()), session.current()); break;
    case 'P':
    case 'I':
    case 'X': {
      Handle& child = session.slot(words.Number());
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      const int at = words.Number();
      const Editor::Placing how = letter == 'P'   ? Editor::Placing::Append
                                  : letter == 'I' ? Editor::Placing::Insert
                                                  : Editor::Placing::Replace;
      if (editor.Budget()) editor.Place(child, how, name, ns, at);
      break;
    }
    case 'D':
      if (editor.Budget()) editor.TakeOut(session.slot(words.Number()));
      break;
    case 'F': {
      const int count = words.Number() % 257;
      const std::string first = words.Next();
      const std::string second = words.Next();
      if (onCurrent) editor.Fill(count, first, second, words.Number() == 1);
      break;
    }
    case 'x': {
      const int which = words.Number();
      const int count = words.Number() % 257;
      const std::string first = words.Next();
      if (onCurrent) editor.Pattern(which, count, first, words.Next());
      break;
    }
    case 'T':
      if (onCurrent) editor.Threads();
      break;
    case 'H': {
      const int threads = words.Number();
      if (onCurrent) editor.CopiesOnThreads(threads, words.Number());
      break;
    }
    case 'M': {
      const int documents = words.Number();
      const int count = words.Number() % 257;
      if (onCurrent) editor.DocumentsInRotation(documents, count, words.Next());
      break;
    }
    case 'W': {
      const int count = words.Number() % 257;
      const std::string name = words.Next();
      if (onCurrent) editor.CopiesBesideReads(count, name, words.Number() == 1);
      break;
    }
    case 'g': {
      const std::string name = words.Next();
      const bool atZero = words.Number() % 2 == 1;
      if (onCurrent) editor.WalkPlacing(name, atZero, words.Number());
      break;
    }
    case 'Z': {
      const int which = words.Number();
      const int count = words.Number() % 257;
      if (onCurrent) editor.IndexZeroLookups(which, count, words.Next());
      break;
    }
    case 'y': {
      const int at = words.Number();
      const char* ns = words.Namespace();
      if (onCurrent) editor.DomRename(at, ns, words.Next());
      break;
    }
    case 'z':
      if (onCurrent) editor.DomRemove(words.Number());
      break;
    case 'w': {
      const int at = words.Number();
      const char* ns = words.Namespace();
      const std::string name = words.Next();
      if (onCurrent) editor.DomInsert(at, ns, name, words.rest);
      break;
    }
    case 'v': {
      const int at = words.Number();
      if (onCurrent) editor.DomValue(at, words.rest);
      break;
    }
    case 'q': {
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      if (onCurrent) editor.DomRenameAttribute(name, ns, words.Next());
      break;
    }
    case 's': {
      const int flags = words.Number();
      const std::string name = words.Next();
      const std::string ns = words.Namespace();
      static const std::string kQmx = "qmx";
      if (name.empty()) {
        editor.Save(flags, false, &kQmx, "");
      } else {
        editor.Save(flags, false, name == "-" ? nullptr : &name, ns);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void RunDocuments(const std::vector<std::string>& lines) {
  std::size_t text = 1;
  while (text < lines.size() && (lines[text].empty() || lines[text][0] != '<')) ++text;
  altova::CDoc doc;
  xercesc::DOMNode* loaded = nullptr;
  if (text < lines.size()) {
    std::string xml;
    for (std::size_t i = text; i < lines.size(); ++i) xml += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    try {
      loaded = doc.LoadFromString(xml);
    } catch (const altova::CAltovaException&) {
      return;
    }
  }
  Session session(loaded);
  Editor editor(session);
  session.CompareAll();
  for (std::size_t i = 1; i < text && i <= kMaxEditLines; ++i) {
    if (!lines[i].empty()) Edit(editor, lines[i]);
  }
  // A last save, indented, whose loaded document must save again to the
  // same reading.
  static const std::string kQmx = "qmx";
  editor.Save(0, true, &kQmx, "");
}

}  // namespace kitfuzz
