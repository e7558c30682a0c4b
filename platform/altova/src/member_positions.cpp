#include "member_positions.h"

#include <functional>

#include "altova/node.h"
#include "altova/text_codec.h"
#include "altova/work_count.h"
#include "document_holder.h"

using xercesc::DOMNode;

namespace altova {
namespace detail {
namespace {

// The cost of a cursor that edits have moved: not known, taken as high.
constexpr int kFar = 1 << 30;
// Positions kept per document at most, besides the current one; beyond, they
// start afresh.
constexpr std::size_t kFiledLimit = 4096;

// Counts the siblings one walk visits (what a cursor costs to know again);
// a walk for the thread's positions adds them to the thread's count of work
// at its end, in the builds that count (altova/work_count.h), a plain walk
// (in a document the kit did not make, of the gap after an occurrence in
// hand) does not.
class Steps {
public:
    explicit Steps(bool counted) : m_counted(counted) {}
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    ~Steps() {
        if (m_counted) {
            CountWork(m_steps);
        }
    }
    void operator++() { ++m_steps; }
    int Taken() const { return m_steps > kFar ? kFar : static_cast<int>(m_steps); }

private:
    bool m_counted;
    std::uint64_t m_steps = 0;
};

// The first occurrence at or after node, walking to the right.
DOMNode* FirstFrom(const Member& member, DOMNode* node, Steps& steps) {
    for (; node != nullptr; node = node->getNextSibling()) {
        ++steps;
        if (member.Matches(node)) {
            return node;
        }
    }
    return nullptr;
}

// The first occurrence at or before node, walking to the left.
DOMNode* LastFrom(const Member& member, DOMNode* node, Steps& steps) {
    for (; node != nullptr; node = node->getPreviousSibling()) {
        ++steps;
        if (member.Matches(node)) {
            return node;
        }
    }
    return nullptr;
}

int Plus(int cost, int steps) { return cost > kFar - steps ? kFar : cost + steps; }

}  // namespace

std::u16string Wide(const std::string& bytes) { return text::ToUtf16(bytes); }

DOMNode* OccurrenceAt(const Member& member, int index) {
    Steps steps(false);
    DOMNode* node = FirstFrom(member, member.parent->getFirstChild(), steps);
    for (int at = 0; node != nullptr && at < index; ++at) {
        node = FirstFrom(member, node->getNextSibling(), steps);
    }
    return index < 0 ? nullptr : node;
}

int CountOccurrences(const Member& member) {
    Steps steps(false);
    int count = 0;
    for (DOMNode* node = FirstFrom(member, member.parent->getFirstChild(), steps); node != nullptr;
         node = FirstFrom(member, node->getNextSibling(), steps)) {
        ++count;
    }
    return count;
}

DOMNode* NextOccurrence(const Member& member, const DOMNode* node) {
    Steps steps(false);
    return FirstFrom(member, node->getNextSibling(), steps);
}

// ---- keys ----

std::size_t MemberPositions::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<const void*>()(key.parent);
    h ^= std::hash<std::u16string>()(key.name) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(key.kind);
}

// Texts and CDATA sections are one member each whatever name they are asked
// for; a processing instruction has no namespace.
void MemberPositions::Assign(Key& key, const Member& member) {
    key.parent = member.parent;
    key.kind = member.kind;
    if (member.kind == CNode::Element) {
        key.ns.assign(member.ns);
    } else {
        key.ns.clear();
    }
    if (member.kind == CNode::Element || member.kind == CNode::ProcessingInstruction) {
        key.name.assign(member.name);  // reuses the key's storage
    } else {
        key.name.clear();
    }
}

// ---- the kept cursors ----

void MemberPositions::Reset(std::uint64_t serial) {
    m_serial = serial;
    Forget();
}

void MemberPositions::Sync(int changes) {
    if (changes != m_stamp) {
        Forget();
        m_stamp = changes;
    }
}

void MemberPositions::Forget() {
    m_stamp = -1;
    m_hasCurrent = false;
    m_filed.clear();
}

void MemberPositions::FileCurrent() {
    if (!m_hasCurrent) {
        return;
    }
    m_hasCurrent = false;
    if (m_current.cost <= kNearScan) {
        return;  // known again as fast from the start
    }
    if (m_filed.size() >= kFiledLimit) {
        m_filed.clear();
    }
    m_filed[m_currentKey] = m_current;
}

MemberPositions::Cursor* MemberPositions::Current(const Member& member, bool lookFiled) {
    if (m_hasCurrent && Is(m_currentKey, member)) {
        return &m_current;
    }
    if (!lookFiled || m_filed.empty()) {
        return nullptr;
    }
    Assign(m_probe, member);
    auto found = m_filed.find(m_probe);
    if (found == m_filed.end()) {
        return nullptr;
    }
    Cursor cursor = found->second;
    m_filed.erase(found);
    FileCurrent();
    std::swap(m_currentKey, m_probe);
    m_current = cursor;
    m_hasCurrent = true;
    return &m_current;
}

MemberPositions::Cursor& MemberPositions::Fresh(const Member& member) {
    if (!(m_hasCurrent && Is(m_currentKey, member))) {
        // The callers looked among the filed cursors first (Current with
        // lookFiled): none is filed for the member, which would outlive the
        // fresh one and miss the edits made through it.
        FileCurrent();
        Assign(m_currentKey, member);
    }
    m_current = Cursor();
    m_hasCurrent = true;
    return m_current;
}

void MemberPositions::ForgetMember(const Member& member) {
    if (m_hasCurrent && Is(m_currentKey, member)) {
        m_hasCurrent = false;
        return;
    }
    if (!m_filed.empty()) {
        Assign(m_probe, member);
        m_filed.erase(m_probe);
    }
}

// ---- look-ups ----

DOMNode* MemberPositions::At(const Member& member, int index) {
    if (index < 0) {
        return nullptr;
    }
    Cursor* cursor = Current(member, false);
    if (cursor == nullptr && index == 0) {
        // A first occurrence near the start (or none, among few children) is
        // found before a kept position would be, and is not worth one: the
        // current position stays as it is, for the member that has it (a
        // walk asks every member of its class, most of them near the start
        // or absent, between the reads of one member).
        Steps steps(true);
        DOMNode* node = member.parent->getFirstChild();
        for (int looked = 0; node != nullptr && looked < kNearScan; ++looked) {
            ++steps;
            if (member.Matches(node)) {
                return node;
            }
            node = node->getNextSibling();
        }
        if (node == nullptr) {
            return nullptr;
        }
        cursor = Current(member, true);
        if (cursor == nullptr) {
            Cursor& fresh = Fresh(member);
            fresh.index = 0;
            fresh.before = Side{nullptr, true};
            fresh.after = Side{FirstFrom(member, node, steps), true};
            fresh.first = fresh.after;
            if (fresh.after.node == nullptr) {
                fresh.count = 0;
            }
            fresh.cost = steps.Taken();
            return fresh.after.node;
        }
    } else if (cursor == nullptr) {
        cursor = Current(member, true);
    }
    if (cursor == nullptr) {
        return FromStart(Fresh(member), member, index);
    }
    return index == 0 ? First(*cursor, member) : Seek(*cursor, member, index);
}

int MemberPositions::Count(const Member& member) {
    Cursor* cursor = Current(member, true);
    if (cursor != nullptr && cursor->count >= 0) {
        return cursor->count;
    }
    Steps steps(true);
    if (cursor != nullptr && cursor->index >= 0 && ResolveAfter(*cursor, member)) {
        // the occurrences before the gap are known by number
        int count = cursor->index;
        for (DOMNode* node = cursor->after.node; node != nullptr;
             node = FirstFrom(member, node->getNextSibling(), steps)) {
            ++count;
        }
        cursor->count = count;
        cursor->cost = Plus(cursor->cost, steps.Taken());
        return count;
    }
    Cursor& fresh = Fresh(member);
    int count = 0;
    DOMNode* node = FirstFrom(member, member.parent->getFirstChild(), steps);
    fresh.first = Side{node, true};
    for (; node != nullptr; node = FirstFrom(member, node->getNextSibling(), steps)) {
        ++count;
    }
    fresh.count = count;
    fresh.cost = steps.Taken();
    return count;
}

// Makes the occurrence after the gap known; false when the cursor no longer
// describes the children.
bool MemberPositions::ResolveAfter(Cursor& cursor, const Member& member) {
    if (cursor.after.known) {
        return true;
    }
    if (cursor.index == 0 && cursor.first.known) {
        cursor.after = cursor.first;  // the occurrence after the gap before the first
        if (cursor.after.node == nullptr) {
            cursor.count = 0;
        }
        return true;
    }
    DOMNode* from = nullptr;
    if (cursor.index == 0) {
        from = member.parent->getFirstChild();
    } else if (cursor.before.known && cursor.before.node != nullptr) {
        from = cursor.before.node->getNextSibling();
    } else {
        return false;
    }
    Steps steps(true);
    cursor.after = Side{FirstFrom(member, from, steps), true};
    if (cursor.after.node == nullptr) {
        cursor.count = cursor.index;
    }
    return true;
}

// Makes the occurrence before the gap known (the cursor's index is above 0);
// false when the cursor no longer describes the children.
bool MemberPositions::ResolveBefore(Cursor& cursor, const Member& member) {
    if (cursor.before.known) {
        return cursor.before.node != nullptr;
    }
    if (!cursor.after.known) {
        return false;
    }
    DOMNode* from = cursor.after.node == nullptr ? member.parent->getLastChild()
                                                 : cursor.after.node->getPreviousSibling();
    Steps steps(true);
    DOMNode* found = LastFrom(member, from, steps);
    if (found == nullptr) {
        return false;
    }
    cursor.before = Side{found, true};
    return true;
}

// The index-th occurrence walked from the first child; the cursor is left
// around it.
DOMNode* MemberPositions::FromStart(Cursor& cursor, const Member& member, int index) {
    Steps steps(true);
    Side before{nullptr, true};
    DOMNode* node = FirstFrom(member, member.parent->getFirstChild(), steps);
    cursor.first = Side{node, true};
    int at = 0;
    while (node != nullptr && at < index) {
        before = Side{node, true};
        node = FirstFrom(member, node->getNextSibling(), steps);
        ++at;
    }
    cursor.index = at;
    cursor.before = before;
    cursor.after = Side{node, true};
    cursor.count = node == nullptr ? at : -1;
    cursor.cost = steps.Taken();
    return node;
}

// The first occurrence: kept, else what the gap knows near it, else walked to
// from the first child. The gap stays where it is, for the walk by index
// between whose reads the first was asked for.
DOMNode* MemberPositions::First(Cursor& cursor, const Member& member) {
    if (cursor.first.known) {
        return cursor.first.node;
    }
    if (cursor.count == 0) {
        cursor.first = Side{nullptr, true};
        return nullptr;
    }
    if (cursor.index < 0) {
        return Seek(cursor, member, 0);  // no gap to keep: it starts from the first
    }
    if (cursor.index == 0 && ResolveAfter(cursor, member)) {
        cursor.first = cursor.after;
        return cursor.first.node;
    }
    if (cursor.index == 1 && ResolveBefore(cursor, member)) {
        cursor.first = cursor.before;
        return cursor.first.node;
    }
    Steps steps(true);
    cursor.first = Side{FirstFrom(member, member.parent->getFirstChild(), steps), true};
    return cursor.first.node;
}

DOMNode* MemberPositions::Seek(Cursor& cursor, const Member& member, int index) {
    if (cursor.count >= 0 && index >= cursor.count) {
        return nullptr;
    }
    if (cursor.index < 0) {
        const int count = cursor.count;
        DOMNode* node = FromStart(cursor, member, index);
        if (cursor.count < 0) {
            cursor.count = count;
        }
        return node;
    }
    if (index == cursor.index - 1) {
        if (!ResolveBefore(cursor, member)) {
            return FromStart(cursor, member, index);
        }
        return cursor.before.node;
    }
    Steps steps(true);
    if (index >= cursor.index) {
        if (!ResolveAfter(cursor, member)) {
            return FromStart(cursor, member, index);
        }
        if (cursor.after.node == nullptr) {
            return nullptr;
        }
        Side before = cursor.before;
        DOMNode* node = cursor.after.node;
        int at = cursor.index;
        while (at < index) {
            before = Side{node, true};
            node = FirstFrom(member, node->getNextSibling(), steps);
            ++at;
            if (node == nullptr) {
                cursor.count = at;
                break;
            }
        }
        cursor.index = at;
        cursor.before = before;
        cursor.after = Side{node, true};
        cursor.cost = Plus(cursor.cost, steps.Taken());
        return node;
    }
    // Before the gap: walked back from the occurrence before it, or from the
    // first child when that is shorter.
    if (!ResolveBefore(cursor, member) || index <= (cursor.index - 1) - index) {
        const int count = cursor.count;
        DOMNode* node = FromStart(cursor, member, index);
        if (cursor.count < 0) {
            cursor.count = count;
        }
        return node;
    }
    Side after = cursor.after;
    DOMNode* node = cursor.before.node;
    for (int at = cursor.index - 1; at > index; --at) {
        after = Side{node, true};
        node = LastFrom(member, node->getPreviousSibling(), steps);
        if (node == nullptr) {
            return FromStart(cursor, member, index);  // cannot be: the count was wrong
        }
    }
    cursor.index = index + 1;
    cursor.before = Side{node, true};
    cursor.after = after;
    cursor.cost = cursor.cost > steps.Taken() ? cursor.cost - steps.Taken() : 0;
    return node;
}

// ---- the kit's own changes ----

void MemberPositions::Inserted(const Member& member, DOMNode* node, int index) {
    Cursor* cursor = Current(member, true);
    if (cursor == nullptr) {
        return;
    }
    cursor->cost = kFar;
    if (index == 0 || (cursor->first.known && cursor->first.node == nullptr)) {
        cursor->first = Side{node, true};  // before the first occurrence, or the only one
    }
    if (cursor->count >= 0) {
        ++cursor->count;
    }
    if (cursor->index < 0) {
        return;
    }
    const bool noneAfter = cursor->after.known && cursor->after.node == nullptr;
    if (index < 0) {
        // After every child: the occurrence after the gap if there was none.
        if (noneAfter) {
            cursor->after.node = node;
        }
    } else if (index < cursor->index) {
        ++cursor->index;  // before the gap
    } else if (index == cursor->index && cursor->after.known) {
        cursor->after.node = node;  // right before the occurrence after the gap, or last
    }
}

// The occurrence taken out is replaced, on its side of the gap, by the next
// occurrence on that side, looked for on both sides at once: the walk stops
// as soon as it finds it, or as soon as the walk on the other side reaches
// the occurrence on that side (which it then knows), so that only the
// shorter gap is walked, whatever earlier removals left on the other.
void MemberPositions::Removing(const Member& member, DOMNode* node, int index) {
    Cursor* cursor = Current(member, true);
    if (cursor == nullptr) {
        return;
    }
    cursor->cost = kFar;
    if (cursor->count >= 0) {
        --cursor->count;
    }
    const bool wasFirst = cursor->first.known && cursor->first.node == node;
    if (cursor->index >= 0) {
        GapBeforeRemoval(*cursor, member, node, wasFirst && index < 0 ? 0 : index);
    }
    if (!wasFirst) {
        return;
    }
    if (cursor->index == 0) {
        cursor->first = cursor->after;  // found by the gap's move, or looked for from the first child
    } else {
        // the occurrence after it, found while it is still there
        Steps steps(true);
        cursor->first = Side{FirstFrom(member, node->getNextSibling(), steps), true};
    }
}

void MemberPositions::GapBeforeRemoval(Cursor& cursor, const Member& member, DOMNode* node, int index) {
    const bool isAfter = cursor.after.known && cursor.after.node == node;
    const bool isBefore = cursor.index > 0 && cursor.before.known && cursor.before.node == node;
    if (!isAfter && !isBefore) {
        // Away from the gap, or an unknown side of it: the gap stays, its
        // index one less when the occurrence lay before it. Unless its index
        // is known, where it lay is not.
        if (index < 0 || (index == cursor.index - 1 && cursor.before.known) ||
            (index == cursor.index && cursor.after.known)) {
            cursor.index = -1;
        } else if (index < cursor.index && --cursor.index == 0) {
            cursor.before = Side{nullptr, true};
        }
        return;
    }
    if (index >= 0 && index != (isAfter ? cursor.index : cursor.index - 1)) {
        cursor.index = -1;
        return;
    }
    if (isBefore && cursor.index == 1) {
        cursor.index = 0;  // it was the first occurrence
        cursor.before = Side{nullptr, true};
        return;
    }
    // walking on the side where the replacement is looked for ("out"), and
    // on the other side towards the occurrence there ("in")
    Steps steps(true);
    DOMNode* out = isAfter ? node->getNextSibling() : node->getPreviousSibling();
    DOMNode* in = isAfter ? node->getPreviousSibling() : node->getNextSibling();
    Side other = isAfter ? cursor.before : cursor.after;
    const bool otherIsEdge = isAfter && cursor.index == 0;  // no occurrence before the first
    Side replacement;  // unknown unless found
    bool inDone = otherIsEdge && in == nullptr;
    while (true) {
        if (out == nullptr) {
            replacement = Side{nullptr, true};  // none on that side
            break;
        }
        ++steps;
        if (member.Matches(out)) {
            replacement = Side{out, true};
            break;
        }
        out = isAfter ? out->getNextSibling() : out->getPreviousSibling();
        if (inDone) {
            continue;
        }
        if (in == nullptr) {
            inDone = true;
            if (!otherIsEdge && !(other.known && other.node == nullptr)) {
                cursor.index = -1;  // the other side's occurrence is not there
                return;
            }
            break;
        }
        ++steps;
        if (other.known ? in == other.node : member.Matches(in)) {
            other = Side{in, true};
            break;
        }
        in = isAfter ? in->getPreviousSibling() : in->getNextSibling();
    }
    if (isAfter) {
        cursor.before = otherIsEdge ? Side{nullptr, true} : other;
        cursor.after = replacement;
    } else {
        cursor.index -= 1;
        cursor.before = cursor.index == 0 ? Side{nullptr, true} : replacement;
        cursor.after = other;
    }
    if (!cursor.before.known && !cursor.after.known) {
        cursor.index = -1;
    }
}

void MemberPositions::Replaced(const Member& member, DOMNode* old, DOMNode* placed) {
    Cursor* cursor = Current(member, true);
    if (cursor == nullptr) {
        return;
    }
    if (cursor->first.known && cursor->first.node == old) {
        cursor->first.node = placed;
    }
    if (cursor->index < 0) {
        return;
    }
    if (cursor->after.known && cursor->after.node == old) {
        cursor->after.node = placed;
    }
    if (cursor->before.known && cursor->before.node == old) {
        cursor->before.node = placed;
    }
}

}  // namespace detail
}  // namespace altova
