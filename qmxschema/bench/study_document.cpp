/*
 * Generates a QMX document as text by walking the schema description from its root class. For each
 * element the writer gathers the class and its bases, then writes attributes, the element's own
 * text and its child elements, calling itself for members that are classes. A fixed table of
 * members forces the way down to the four lists and sets their lengths; elsewhere a detail budget,
 * one less at each level, decides whether optional members appear. Value texts come from a
 * per-type cache and one running counter, so the same shape and description give the same
 * document.
 */
#include "study_document.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "QMX_mapping/meta.h"

namespace qmxbench {
namespace {

using QMX_mapping::meta::ClassInfo;
using QMX_mapping::meta::ClassKind;
using QMX_mapping::meta::MemberInfo;
using QMX_mapping::meta::MemberRole;
using QMX_mapping::meta::ValueKind;
using QMX_mapping::meta::ValueTypeInfo;

// Required members below this depth are left out (self-nesting types).
constexpr int kMaxDepth = 40;

struct ListMember {
    const char* owner;
    const char* member;
    int StudyShape::*count;  // null: the member is on the way to the lists
};

// The way from the root to the lists, and the lists.
constexpr ListMember kSpine[] = {
    {"Cqmx_type", "etudes", nullptr},
    {"Cetudes_type", "etude", nullptr},
    {"Cetude_type", "personnes", nullptr},
    {"Cetude_type", "stocks", nullptr},
    {"Cetude_type", "fluxs", nullptr},
    {"Cetude_type", "fiscalite", nullptr},
    {"Cetude_fiscalite_type", "declarations", nullptr},
    {"Cpersonnes_type", "personne", &StudyShape::persons},
    {"Cstocks_type", "stock", &StudyShape::stocks},
    {"Cfluxs_type", "flux", &StudyShape::flows},
    {"CdeclarationsType", "declaration", &StudyShape::declarations},
};

// The owner is the class that declares the member, so an inherited member matches under its base's
// name. Null means the ordinary rules for optional and repeated members apply.
const ListMember* SpineMember(const ClassInfo& owner, const MemberInfo& member) {
    for (const ListMember& entry : kSpine) {
        if (std::strcmp(entry.owner, owner.name) == 0 && std::strcmp(entry.member, member.stem) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const ClassInfo& RequireClass(const char* name) {
    const ClassInfo* info = QMX_mapping::meta::FindClass(name);
    if (info == nullptr) {
        throw std::runtime_error(std::string("class not generated: ") + name);
    }
    return *info;
}

// A text of the value type that its class accepts; some vary with a counter.
class ValueTexts {
public:
    // The choice is made once per type and cached; the counter is shared by all types and advances
    // only for varying texts. If it reaches 12 on a decimal, the text is "12.25"; at 100000 the
    // number wraps to 0.
    std::string For(const char* type) {
        auto found = m_cache.find(type);
        if (found == m_cache.end()) {
            found = m_cache.emplace(type, Choose(type)).first;
        }
        const Choice& choice = found->second;
        if (!choice.varies) {
            return choice.text;
        }
        ++m_counter;
        return choice.text + std::to_string(m_counter % 100000) + choice.suffix;
    }

private:
    // A fixed text, or text + counter + suffix.
    struct Choice {
        Choice(std::string fixed) : text(std::move(fixed)) {}
        Choice(std::string prefix, std::string end) : text(std::move(prefix)), varies(true), suffix(std::move(end)) {}
        std::string text;
        bool varies = false;
        std::string suffix;
    };

    static std::vector<Choice> Candidates(const std::string& kit) {
        if (kit == "string") {
            // \xE9 is an e with acute accent as a single ISO-8859-1 byte, matching the encoding
            // the document declares.
            return {Choice("Libell\xE9 ", "")};
        }
        if (kit == "int" || kit == "long") {
            // Tried in this order until the type accepts one: a type with a minimum of 1900
            // refuses the first three and gets 2021.
            return {Choice("12"), Choice("1"), Choice("40"), Choice("2021")};
        }
        if (kit == "decimal" || kit == "double") {
            return {Choice("", ".25")};
        }
        if (kit == "date") {
            return {Choice("2021-06-15")};
        }
        if (kit == "datetime") {
            return {Choice("2021-06-15T10:30:00")};
        }
        if (kit == "yearmonth") {
            return {Choice("2021-06")};
        }
        if (kit == "year") {
            return {Choice("2021")};
        }
        if (kit == "boolean") {
            return {Choice("true")};
        }
        if (kit == "base64") {
            return {Choice("UUJDRA==")};
        }
        throw std::runtime_error("unknown value kind " + kit);
    }

    static Choice Choose(const char* type) {
        const ValueTypeInfo* info = QMX_mapping::meta::FindValueType(type);
        if (info == nullptr) {
            // Candidates throws if the name is not a kit word either.
            return Candidates(type).front();  // a kit word
        }
        // An empty value is used only when the enumeration offers no other.
        if (info->kind == ValueKind::Enumeration) {
            for (int i = 0; i < info->valueCount; ++i) {
                if (info->values[i][0] != '\0') {
                    return Choice(info->values[i]);
                }
            }
            return Choice(info->values[0]);
        }
        for (const Choice& candidate : Candidates(info->kit)) {
            try {
                // A varying candidate is tested with 1 in the counter's place, so a decimal is
                // checked as "1.25".
                info->fromText((candidate.text + (candidate.varies ? "1" + candidate.suffix : "")).c_str());
                return candidate;
            } catch (const std::exception&) {
                // the type's facets refuse it: try the next one
            }
        }
        throw std::runtime_error(std::string("no text fits ") + type);
    }

    std::map<std::string, Choice> m_cache;
    long m_counter = 0;
};

class DocumentWriter {
public:
    explicit DocumentWriter(const StudyShape& shape) : m_shape(shape) {}

    std::string Write() {
        m_out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
        // Detail 0 at the root limits the upper levels to required members and those in the table.
        Element(RequireClass("Cqmx_type"), "qmx", 0, 0);
        return std::move(m_out);
    }

private:
    // The class and its bases, base first.
    static std::vector<const ClassInfo*> Chain(const ClassInfo& info) {
        std::vector<const ClassInfo*> chain;
        for (const ClassInfo* c = &info; c != nullptr;
             c = c->base[0] == '\0' ? nullptr : &RequireClass(c->base)) {
            // Inserting at the front puts a base's members before those of the class extending it,
            // the order XML Schema gives extended content.
            chain.insert(chain.begin(), c);
        }
        return chain;
    }

    bool OnPath(const char* name) const {
        for (const ClassInfo* c : m_path) {
            if (std::strcmp(c->name, name) == 0) {
                return true;
            }
        }
        return false;
    }

    // The class stays on m_path while its element is open, so that OnPath sees it from the members
    // below. Attributes need a pass of their own over the whole chain, since they must all be out
    // before the start tag closes.
    void Element(const ClassInfo& info, const char* name, int detail, int depth) {
        m_path.push_back(&info);
        std::vector<const ClassInfo*> chain = Chain(info);
        m_out += '<';
        m_out += name;
        for (const ClassInfo* c : chain) {
            for (int i = 0; i < c->memberCount; ++i) {
                const MemberInfo& m = c->members[i];
                if (m.role == MemberRole::Attr && (m.minCount > 0 || detail > 0)) {
                    m_out += ' ';
                    m_out += m.xmlName;
                    m_out += "=\"";
                    m_out += m_values.For(m.type);
                    m_out += '"';
                }
            }
        }
        m_out += '>';
        for (const ClassInfo* c : chain) {
            if (c->kind == ClassKind::Simple) {
                m_out += m_values.For(c->simpleType);
            } else if (c->kind == ClassKind::Mixed) {
                m_out += m_values.For("string");
            }
        }
        for (const ClassInfo* c : chain) {
            for (int i = 0; i < c->memberCount; ++i) {
                ElementMember(*c, c->members[i], detail, depth);
            }
        }
        m_out += "</";
        m_out += name;
        m_out += '>';
        m_path.pop_back();
    }

    // Writes the occurrences of one member, or none. With a detail of 3, optional members appear
    // in the list entry and in the two levels of elements beneath it (3, 2, 1); at 0 only required
    // ones remain.
    void ElementMember(const ClassInfo& owner, const MemberInfo& m, int detail, int depth) {
        if (m.role == MemberRole::Attr) {
            return;
        }
        const ListMember* spine = SpineMember(owner, m);
        int count = m.maxCount > 1 ? 2 : 1;
        int childDetail = detail - 1;
        if (spine != nullptr) {
            // A table member bypasses the minCount test, so it is written even when optional. One
            // with a count gives each entry the full detail budget; one on the way passes on 0.
            count = spine->count != nullptr ? m_shape.*(spine->count) : 1;
            childDetail = spine->count != nullptr ? m_shape.detail : 0;
        } else if (m.minCount == 0 && detail <= 0) {
            return;
        }
        if (m.role == MemberRole::Elem) {
            for (int i = 0; i < count; ++i) {
                m_out += '<';
                m_out += m.xmlName;
                m_out += '>';
                m_out += m_values.For(m.type);
                m_out += "</";
                m_out += m.xmlName;
                m_out += '>';
            }
            return;
        }
        // These are left out even when required. A class already open above would otherwise nest
        // in itself down to the depth limit, doubling at each level if the member repeats.
        if (std::strcmp(m.type, "any") == 0 || OnPath(m.type) || depth >= kMaxDepth) {
            return;
        }
        const ClassInfo& child = RequireClass(m.type);
        for (int i = 0; i < count; ++i) {
            Element(child, m.xmlName, childDetail, depth + 1);
        }
    }

    // Held by reference, so the shape must outlive the writer.
    const StudyShape& m_shape;
    ValueTexts m_values;
    std::vector<const ClassInfo*> m_path;
    std::string m_out;
};

}  // namespace

std::string MakeStudyDocument(const StudyShape& shape) { return DocumentWriter(shape).Write(); }

}  // namespace qmxbench
