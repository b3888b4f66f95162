/*
 * Keeps a vector of text/object items plus the sorted, case and duplicate settings. Every mutation
 * ends in Changed, which runs OnChange unless BeginUpdate calls are still open; EndUpdate runs it
 * once when the count returns to zero. A sorted list places each added item at the index Find's
 * binary search returns. The text and comma forms rebuild the list through Clear and Add inside
 * one update.
 */
#include "runtime/string_list.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <algorithm>

namespace kvc {

namespace {

// Runs change as one change of the list: OnChange runs once at its end,
// also when it raises part-way.
template <class F> void AsOneChange(TStringList& list, F&& change) {
    // BeginUpdate first silences each Changed inside change. Both exits run EndUpdate, so the
    // count is restored and OnChange runs once, e.g. once for a Clear plus three Adds.
    list.BeginUpdate();
    try {
        change();
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

} // namespace

// OnChange and the update count are not copied, so the new list has no handler and no open
// updates.
TStringList::TStringList(const TStringList& other)
    : items_(other.items_), sorted_(other.sorted_), caseSensitive_(other.caseSensitive_),
      duplicates_(other.duplicates_) {}

TStringList::TStringList(TStringList&& other) noexcept
    : items_(std::move(other.items_)), sorted_(other.sorted_), caseSensitive_(other.caseSensitive_),
      duplicates_(other.duplicates_) {}

// The copy is made before Take, so this list's OnChange is kept and runs once. Self-assignment
// changes nothing and runs nothing.
TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) {
        Take(TStringList(other));
    }
    return *this;
}

TStringList& TStringList::operator=(TStringList&& other) {
    if (this != &other) {
        Take(std::move(other));
    }
    return *this;
}

// The caller's OnChange and update count stay. Changed runs once at the end, after every field is
// in place.
void TStringList::Take(TStringList&& other) {
    items_ = std::move(other.items_);
    sorted_ = other.sorted_;
    caseSensitive_ = other.caseSensitive_;
    duplicates_ = other.duplicates_;
    Changed();
}

void TStringList::EndUpdate() {
    // An EndUpdate with no open BeginUpdate is ignored instead of underflowing.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        Changed();
    }
}

void TStringList::Changed() {
    if (updateCount_ == 0 && OnChange) {
        OnChange();
    }
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        // With three items, index 3 raises "List index out of bounds (3)".
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
}

const std::string& TStringList::operator[](int index) const {
    CheckIndex(index);
    return items_[std::size_t(index)].text;
}

void TStringList::Put(int index, std::string value) {
    // The sorted check comes before the index check, so a sorted list raises this message even for
    // a bad index.
    if (sorted_) {
        throw EStringListError("Operation not allowed on sorted list");
    }
    CheckIndex(index);
    items_[std::size_t(index)].text = std::move(value);
    Changed();
}

void* TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[std::size_t(index)].object;
}

// Allowed on sorted lists, because objects take no part in the order. It still runs OnChange.
void TStringList::PutObject(int index, void* object) {
    CheckIndex(index);
    items_[std::size_t(index)].object = object;
    Changed();
}

int TStringList::Add(std::string value) {
    return AddObject(std::move(value), nullptr);
}

int TStringList::AddObject(std::string value, void* object) {
    if (sorted_) {
        return InsertSorted(std::move(value), object);
    }
    // An unsorted list always appends, so the answer is the last index.
    items_.push_back({std::move(value), object});
    Changed();
    return Count() - 1;
}

int TStringList::InsertSorted(std::string value, void* object) {
    int index = 0;
    // Find gives the matching index or the insertion point. dupIgnore returns the existing index
    // with no change and no OnChange. dupError throws before anything changes. dupAccept inserts
    // before the first equal item.
    if (Find(value, index)) {
        if (duplicates_ == TDuplicates::dupIgnore) {
            return index;
        }
        if (duplicates_ == TDuplicates::dupError) {
            throw EStringListError("String list does not allow duplicates");
        }
    }
    items_.insert(items_.begin() + index, {std::move(value), object});
    Changed();
    return index;
}

void TStringList::Insert(int index, std::string value) {
    if (sorted_) {
        throw EStringListError("Operation not allowed on sorted list");
    }
    // Index equal to Count is accepted and appends.
    if (index < 0 || index > Count()) {
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    items_.insert(items_.begin() + index, {std::move(value), nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list runs no OnChange.
    if (!items_.empty()) {
        items_.clear();
        Changed();
    }
}

void TStringList::Exchange(int a, int b) {
    // Both indexes are checked before the swap, so a bad index changes nothing. Objects move with
    // their texts.
    CheckIndex(a);
    CheckIndex(b);
    std::swap(items_[std::size_t(a)], items_[std::size_t(b)]);
    Changed();
}

void TStringList::Move(int from, int to) {
    // An equal pair returns at once, without checking either index or running OnChange.
    if (from == to) {
        return;
    }
    CheckIndex(from);
    CheckIndex(to);
    Item item = std::move(items_[std::size_t(from)]);
    items_.erase(items_.begin() + from);
    // The insert index applies after the erase: Move(0, 2) on [A,B,C] gives [B,C,A].
    items_.insert(items_.begin() + to, std::move(item));
    Changed();
}

int TStringList::IndexOf(std::string_view value) const {
    // A sorted list is searched by binary search. An unsorted list is scanned for the first item
    // equal under the case setting.
    if (sorted_) {
        int index = 0;
        return Find(value, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (Compare(items_[std::size_t(i)].text, value) == 0) {
            return i;
        }
    }
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& text = items_[std::size_t(i)].text;
        const auto eq = text.find('=');
        // Only the part before the first "=" is compared. Items without "=" never match, and the
        // scan is linear even when sorted.
        if (eq != std::string::npos && Compare(std::string_view(text).substr(0, eq), name) == 0) {
            return i;
        }
    }
    return -1;
}

int TStringList::IndexOfObject(const void* object) const {
    for (int i = 0; i < Count(); ++i) {
        // Matches by pointer identity, so nullptr finds the first item without an object.
        if (items_[std::size_t(i)].object == object) {
            return i;
        }
    }
    return -1;
}

// Requires items ordered by Compare. Finding "d" in [a,c,e]: middle 1 "c" < "d" gives low 2;
// middle 2 "e" > "d" gives high 1; the loop ends with index 2 and false.
bool TStringList::Find(std::string_view value, int& index) const {
    // The first of equal items, so that dupAccept lists find their first duplicate.
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = Compare(items_[std::size_t(middle)].text, value);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != TDuplicates::dupAccept) {
                    // Setting low to middle ends the loop at once with that index: finding "c" in
                    // [a,c,e] stops at 1 and returns true.
                    low = middle;
                }
            }
        }
    }
    index = low;
    return found;
}

std::string TStringList::Names(int index) const {
    const std::string& text = (*this)[index];
    const auto eq = text.find('=');
    // An item without "=" gives an empty name here.
    return eq == std::string::npos ? std::string() : text.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& text = (*this)[index];
    const auto eq = text.find('=');
    // Everything after the first "=", so "a=b=c" gives "b=c".
    return eq == std::string::npos ? std::string() : text.substr(eq + 1);
}

std::string TStringList::Values(std::string_view name) const {
    const int index = IndexOfName(name);
    // A missing name and a present name with an empty value both give "".
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) {
            Delete(index);
        }
        return;
    }
    // An existing pair is rewritten in place and keeps its index and object. A new pair goes
    // through Add, so a sorted list places it.
    std::string item = std::string(name) + "=" + std::string(value);
    if (index < 0) {
        Add(std::move(item));
    } else {
        items_[std::size_t(index)].text = std::move(item);
        Changed();
    }
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& item : items_) {
        out += item.text;
        // The last item is also followed by CR LF, and an empty list gives "".
        out += "\r\n";
    }
    return out;
}

void TStringList::SetText(std::string_view text) {
    AsOneChange(*this, [&] {
        Clear();
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos) {
                Add(std::string(text.substr(start)));
                break;
            }
            Add(std::string(text.substr(start, end - start)));
            start = end + 1;
            // A CR followed by LF counts as one break. "a\r\n\r\nb" gives "a", "" and "b", and a
            // trailing break adds no empty item.
            if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
                ++start;
            }
        }
    });
}

std::string TStringList::CommaText() const {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& text = items_[i].text;
        if (i > 0) {
            out += ',';
        }
        // Quoting is needed for an empty item or any byte up to a blank, a comma or a quote; inner
        // quotes are doubled. For example, [a, "b c", ""] gives a,"b c","".
        const bool quote = text.empty() || std::any_of(text.begin(), text.end(), [](char c) {
                               return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                           });
        if (!quote) {
            out += text;
            continue;
        }
        out += '"';
        for (char c : text) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
        out += '"';
    }
    return out;
}

// Bytes up to a blank are skipped around items. A quoted item runs to its closing quote, reading
// "" as one quote, and an unclosed quote runs to the end. An unquoted item stops at a blank or
// comma, so "a b" gives two items. For example, ` a , "b ""c""" ,` gives a, b "c" and "".
void TStringList::SetCommaText(std::string_view text) {
    AsOneChange(*this, [&] {
        Clear();
        std::size_t i = 0;
        auto skipBlanks = [&] {
            while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
                ++i;
            }
        };
        skipBlanks();
        while (i < text.size()) {
            std::string item;
            if (text[i] == '"') {
                ++i;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' &&
                       text[i] != ',') {
                    item += text[i++];
                }
            }
            Add(std::move(item));
            skipBlanks();
            if (i < text.size() && text[i] == ',') {
                ++i;
                skipBlanks();
                if (i == text.size()) {
                    Add(std::string()); // "a," has an empty last item
                }
            }
        }
    });
}

void TStringList::SetSorted(bool sorted) {
    // The list is sorted before the flag is set. Turning sorting off keeps the current order.
    if (sorted && !sorted_) {
        Sort();
    }
    sorted_ = sorted;
}

void TStringList::Sort() {
    if (Count() < 2) {
        return;
    }
    // stable_sort keeps equal items in their existing order. Changed runs even when the order does
    // not change.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
    Changed();
}

void TStringList::SetCaseSensitive(bool value) {
    caseSensitive_ = value;
    // Flipping case sensitivity changes Compare, so a sorted list is sorted again.
    if (sorted_) {
        Sort();
    }
}

bool TStringList::operator==(const TStringList& other) const {
    // Compares texts byte for byte whatever the case setting, and ignores objects and settings.
    return Count() == other.Count() &&
           std::equal(items_.begin(), items_.end(), other.items_.begin(),
                      [](const Item& a, const Item& b) { return a.text == b.text; });
}

} // namespace kvc
