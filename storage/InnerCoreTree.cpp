// The storage core's pure parts: path splitting, content keys, wildcard matching, the tree record's
// JSON, the text listing and the lazy enumerations.
#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "storage/InnerCoreInternal.h"

using namespace inner_core;

namespace {

// The text as UTF-16 code units into `units`, invalid sequences replaced; `valid` holds the
// repaired UTF-8 on the way. Both keep their buffers for the next call.
void ToUtf16(std::string_view text, std::string& valid, std::u16string& units) {
    valid.clear();
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    units.clear();
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
}

std::u16string ToUtf16(std::string_view text) {
    std::string valid;
    std::u16string units;
    ToUtf16(text, valid, units);
    return units;
}

// The split lists of the thread, one per SplitNames alive at once; held by pointer so a list
// stays where it is when the pool grows.
struct SplitPool {
    std::vector<std::unique_ptr<std::vector<std::string>>> lists;
    std::size_t inUse = 0;
};
SplitPool& Splits() {
    thread_local SplitPool pool;
    return pool;
}

// Deeper trees than this in a tree record are refused rather than walked: a directory list at
// nesting level kMaxListDepth + 1 or more. Paths are refused long before that (InnerCore::MaxDepth).
constexpr int kMaxListDepth = 4096;
static_assert(InnerCore::MaxDepth <= kMaxListDepth, "every tree the store makes must read back");

}  // namespace

// The tree record's writer: one walk of the tree with an explicit stack (the tree's depth costs
// heap, not stack), writing straight into its buffer. The buffer and the stack keep their capacity
// from one record to the next, so a writer kept alive rewrites a record of the same size without
// allocating.
class InnerCore::TreeRecordWriter {
public:
    const std::string& Write(const ComputerSave& root) {
        out_.resize(out_.capacity());  // fills only the bytes beyond the last record
        at_ = 0;
        Put("{\"dirs\":[");
        stack_.clear();
        stack_.push_back({&root.dirs, nullptr});
        while (!stack_.empty()) {
            Level& level = stack_.back();
            if (level.next == level.list->size()) {
                Put(']');
                const DirSave* owner = level.owner;
                stack_.pop_back();
                if (owner) WriteFiles(*owner);
                continue;
            }
            const DirSave& d = *(*level.list)[level.next];
            PutEntry(level.next++ > 0, d.name, ",\"dirs\":[");
            stack_.push_back({&d.dirs, &d});
        }
        Put('}');
        out_.resize(at_);
        return out_;
    }

private:
    struct Level {
        const DirList* list;
        const DirSave* owner;  // whose "dirs" this list is; null for the root's
        std::size_t next = 0;
    };

    void WriteFiles(const DirSave& d) {
        Put(",\"files\":[");
        for (std::size_t j = 0; j < d.files.size(); ++j) PutEntry(j > 0, d.files[j].name, "}");
        Put("]}");
    }

    // Room for n more bytes at at_.
    char* Room(std::size_t n) {
        if (out_.size() - at_ < n) out_.resize(std::max(out_.size() * 2, at_ + n));
        return out_.data() + at_;
    }
    template <std::size_t N>
    void Put(const char (&text)[N]) {
        std::memcpy(Room(N - 1), text, N - 1);
        at_ += N - 1;
    }
    void Put(char c) {
        *Room(1) = c;
        ++at_;
    }

    // The bytes of a name that need more than a copy, as the high bit of each byte of an eight-byte
    // word (lowest address in the lowest byte): control characters, quote and backslash, and
    // with `nonAscii` every byte from 0x80. Only the lowest flag is sure to be right (a borrow can
    // flag bytes above it), which is the only one used.
    static std::uint64_t Specials(std::uint64_t w, bool nonAscii) {
        static_assert(std::endian::native == std::endian::little, "the first flagged byte is the lowest");
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        auto zeroBytes = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        std::uint64_t control = (w - ones * 0x20) & ~w & highs;
        std::uint64_t quote = zeroBytes(w ^ (ones * '"'));
        std::uint64_t backslash = zeroBytes(w ^ (ones * '\\'));
        return control | quote | backslash | (nonAscii ? w & highs : 0);
    }

    static std::uint64_t Load8(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    // The last n (< 8) bytes of a name of `size` bytes, from p, with plain letters past its end. Read
    // in whole words that end at the name's end (never past it), so that no byte-sized stores are
    // read back as a word.
    static std::uint64_t LoadTail(const char* p, std::size_t n, std::size_t size) {
        std::uint64_t w;
        if (size >= 8) {
            w = Load8(p + n - 8) >> ((8 - n) * 8);
        } else if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            w = low | (std::uint64_t{high} << ((n - 4) * 8));
        } else {
            w = static_cast<unsigned char>(p[0]);
            if (n > 1) w |= std::uint64_t{static_cast<unsigned char>(p[1])} << 8;
            if (n > 2) w |= std::uint64_t{static_cast<unsigned char>(p[2])} << 16;
        }
        return w | (0x6161616161616161ull << (n * 8));
    }

    // A comma when asked, `{"name":`, `raw` as a JSON string, then `suffix`, in one pass over the name, eight bytes at
    // a time: quote, backslash and control characters escaped, everything else as it is. A name that is not valid UTF-8
    // (only a tree built by hand holds one: the store refuses such names where they are made) has each bad sequence
    // replaced by U+FFFD, as utf8::replace_invalid would over the whole name: an ASCII byte always ends a sequence, so
    // replacing run of non-ASCII bytes by run gives the same bytes.
    void PutEntry(bool comma, std::string_view raw, std::string_view suffix) {
        static constexpr std::string_view kName = ",{\"name\":";
        static constexpr char kHex[] = "0123456789abcdef";
        // At most six bytes out per byte in (an escaped control character; a replaced byte takes
        // three), and eight of slack for the last word copied whole.
        char* const begin = Room(kName.size() + suffix.size() + raw.size() * 6 + 2 + 8);
        char* o = begin;
        std::memcpy(o, kName.data() + !comma, kName.size() - !comma);
        o += kName.size() - !comma;
        *o++ = '"';
        const char* p = raw.data();
        const char* const end = p + raw.size();
        bool checkNonAscii = true;  // until the rest of the name is known to be valid UTF-8
        while (p != end) {
            std::size_t n = std::min<std::size_t>(8, static_cast<std::size_t>(end - p));
            std::uint64_t w = n == 8 ? Load8(p) : LoadTail(p, n, raw.size());
            std::uint64_t special = Specials(w, checkNonAscii);
            std::memcpy(o, &w, 8);
            if (special == 0) {
                o += n;
                p += n;
                continue;
            }
            auto plain = static_cast<std::size_t>(std::countr_zero(special) / 8);
            o += plain;
            p += plain;
            auto c = static_cast<unsigned char>(*p);
            if (c >= 0x80) {
                if (utf8::is_valid(p, end)) {
                    checkNonAscii = false;
                    continue;
                }
                const char* run = p;
                while (p != end && static_cast<unsigned char>(*p) >= 0x80) ++p;
                if (utf8::is_valid(run, p)) {
                    std::memcpy(o, run, static_cast<std::size_t>(p - run));
                    o += p - run;
                } else {
                    o = utf8::replace_invalid(run, p, o);
                }
                continue;
            }
            *o++ = '\\';
            switch (c) {
                case '"': *o++ = '"'; break;
                case '\\': *o++ = '\\'; break;
                case '\b': *o++ = 'b'; break;
                case '\f': *o++ = 'f'; break;
                case '\n': *o++ = 'n'; break;
                case '\r': *o++ = 'r'; break;
                case '\t': *o++ = 't'; break;
                default:
                    *o++ = 'u';
                    *o++ = '0';
                    *o++ = '0';
                    *o++ = kHex[c >> 4];
                    *o++ = kHex[c & 0xf];
            }
            ++p;
        }
        *o++ = '"';
        std::memcpy(o, suffix.data(), suffix.size());
        o += suffix.size();
        at_ += static_cast<std::size_t>(o - begin);
    }

    std::string out_;
    std::size_t at_ = 0;  // bytes written; out_ beyond it is room
    std::vector<Level> stack_;
};

namespace {

[[noreturn]] void Unreadable(const std::string& why) {
    throw engine::Error(fmt::format("The virtual file tree record '{}' cannot be read: {}", InnerCore::Key, why));
}

void ReadFiles(const nlohmann::json& item, DirSave& d) {
    auto files = item.find("files");
    if (files == item.end()) return;
    if (!files->is_array()) Unreadable("\"files\" is not an array");
    for (auto& f : *files) {
        if (!f.is_object()) Unreadable("a file is not an object");
        auto fname = f.find("name");
        if (fname == f.end() || !fname->is_string()) Unreadable("a file has no name");
        d.files.push_back({fname->get<std::string>()});
    }
}

// Missing lists read as empty; anything of the wrong shape makes the whole record unreadable.
// Walked with an explicit stack, so a deep record costs heap, not stack.
void ReadDirs(const nlohmann::json& top, DirList& topOut) {
    struct Level {
        const nlohmann::json* list;
        DirList* out;
        std::size_t next = 0;
    };
    auto enter = [](std::vector<Level>& stack, const nlohmann::json& list, DirList& out) {
        if (static_cast<int>(stack.size()) > kMaxListDepth) Unreadable("the tree is nested too deeply");
        if (!list.is_array()) Unreadable("\"dirs\" is not an array");
        stack.push_back({&list, &out});
    };
    std::vector<Level> stack;
    enter(stack, top, topOut);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.list->size()) {
            stack.pop_back();
            continue;
        }
        const nlohmann::json& item = (*level.list)[level.next++];
        if (!item.is_object()) Unreadable("a directory is not an object");
        auto d = std::make_shared<DirSave>();
        auto name = item.find("name");
        if (name == item.end() || !name->is_string()) Unreadable("a directory has no name");
        d->name = name->get<std::string>();
        DirList* out = level.out;
        out->push_back(d);
        // Files are read before the subdirectories only in time; each list keeps its own order.
        ReadFiles(item, *d);
        if (auto sub = item.find("dirs"); sub != item.end()) enter(stack, *sub, d->dirs);
    }
}

// The text listing, walked with an explicit stack: a directory, its subdirectories (each with
// everything below it), then its files.
void ListDirs(std::string& out, const DirList& top) {
    struct Level {
        const DirSave* dir;
        int depth;
        std::size_t next = 0;
    };
    auto indent = [&](int depth) {
        for (int i = 0; i < depth; ++i) out += InnerCore::ComputerSave::Prefix;
    };
    std::vector<Level> stack;
    auto enter = [&](const DirSave& d, int depth) {
        indent(depth);
        out += d.ToString();
        out += '\n';
        stack.push_back({&d, depth});
    };
    for (auto& d : top) {
        enter(*d, 1);
        while (!stack.empty()) {
            Level& level = stack.back();
            if (level.next < level.dir->dirs.size()) {
                const DirSave& sub = *level.dir->dirs[level.next++];
                enter(sub, level.depth + 1);
                continue;
            }
            for (auto& f : level.dir->files) {
                indent(level.depth + 1);
                out += f.ToString();
                out += '\n';
            }
            stack.pop_back();
        }
    }
}

// One directory of a walk: where it stands and what of it is still to visit.
struct WalkFrame {
    std::shared_ptr<DirSave> dir;
    std::string path;
    std::size_t fileIndex = 0;
    std::size_t dirIndex = 0;
};

enum class WalkKind { Files, Directories };

LazySequence<std::string> Enumerate(WalkKind kind, std::string path, std::string pattern, SearchOption option) {
    return LazySequence<std::string>(
        [kind, path = std::move(path), pattern = std::move(pattern), option]() -> LazySequence<std::string>::Step {
            auto components = InnerCore::SplitPath(path);
            RequireComponents(components);
            auto located = LocateDirInParent(components);
            if (!located.found) return [] { return std::optional<std::string>(); };
            if (option != SearchOption::TopDirectoryOnly && option != SearchOption::AllDirectories)
                throw engine::ArgumentOutOfRangeError("searchOption", static_cast<std::int64_t>(option));
            bool all = option == SearchOption::AllDirectories;
            // Frames hold their directories, so a tree changed during the walk is never read freed; the
            // indexes are tested against the lists' sizes at every step.
            auto stack = std::make_shared<std::vector<WalkFrame>>();
            stack->push_back({located.dir, Join(components)});
            return [kind, pattern, all, stack]() -> std::optional<std::string> {
                while (!stack->empty()) {
                    WalkFrame& top = stack->back();
                    if (kind == WalkKind::Files) {
                        if (top.fileIndex < top.dir->files.size()) {
                            std::string name = top.dir->files[top.fileIndex++].name;
                            if (InnerCore::IsMatch(name, pattern)) return top.path + "/" + name;
                            continue;
                        }
                        if (all && top.dirIndex < top.dir->dirs.size()) {
                            auto sub = top.dir->dirs[top.dirIndex++];
                            std::string subPath = top.path + "/" + sub->name;
                            stack->push_back({std::move(sub), std::move(subPath)});
                            continue;
                        }
                    } else if (top.dirIndex < top.dir->dirs.size()) {
                        auto sub = top.dir->dirs[top.dirIndex++];
                        std::string subPath = top.path + "/" + sub->name;
                        bool match = InnerCore::IsMatch(sub->name, pattern);
                        // Pre-order: the subdirectory's own subdirectories come before its next sibling.
                        if (all) stack->push_back({std::move(sub), subPath});
                        if (match) return subPath;
                        continue;
                    }
                    stack->pop_back();
                }
                return std::nullopt;
            };
        });
}

}  // namespace

SplitNames::SplitNames(std::string_view path) {
    SplitPool& pool = Splits();
    if (pool.inUse == pool.lists.size()) pool.lists.push_back(std::make_unique<std::vector<std::string>>());
    list_ = pool.lists[pool.inUse++].get();
    // Names go into the strings already there, so their buffers are reused.
    auto add = [&](std::string_view name) {
        if (count_ < list_->size())
            (*list_)[count_].assign(name);
        else
            list_->emplace_back(name);
        ++count_;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) add(path.substr(start, i - start));
            start = i + 1;
        }
    }
}

SplitNames::~SplitNames() { --Splits().inUse; }

std::vector<std::string> InnerCore::SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string InnerCore::ReformatKey(std::string_view path) { return ReusedKey(path); }

const std::string& InnerCore::ReusedKey(std::string_view path) {
    thread_local std::string valid;
    thread_local std::u16string units;
    thread_local std::string key(32, '0');
    ToUtf16(path, valid, units);
    std::uint32_t n = static_cast<std::uint32_t>(units.size());
    std::uint32_t a = 5381, b = 5381;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        if (units[i] == 0) break;
        a = (a * 33u) ^ units[i];
        if (i + 1 >= units.size()) break;
        if (units[i + 1] == 0) break;
        b = (b * 33u) ^ units[i + 1];
    }
    std::uint32_t h = a + b * 1566083941u;
    // Hex digits written by hand: every open and save of a file computes its key.
    std::size_t at = 0;
    auto hex = [&](std::uint32_t v, int digits) {
        for (int d = digits - 1; d >= 0; --d) key[at++] = "0123456789abcdef"[(v >> (4 * d)) & 0xFu];
    };
    hex(n, 8);
    hex((114u - n) & 0xFFFFu, 4);
    hex((n + 514u) & 0xFFFFu, 4);
    for (std::uint32_t b8 :
         {h >> 24, h >> 16, h >> 8, h, (h >> 24) & (h >> 16), (h >> 16) | (h >> 8), h ^ (h >> 8), ~(h ^ (h >> 24))})
        hex(b8 & 0xFFu, 2);
    return key;
}

bool InnerCore::IsMatch(std::string_view name, std::string_view search) {
    std::u16string s = ToUtf16(name), p = ToUtf16(search);
    // The table of prefix matches, one row at a time: row i says which pattern prefixes match the
    // first i units of the name.
    std::vector<char> prev(p.size() + 1, 0), row(p.size() + 1, 0);
    prev[0] = 1;
    for (std::size_t j = 1; j <= p.size(); ++j) prev[j] = prev[j - 1] && p[j - 1] == u'*';
    for (std::size_t i = 1; i <= s.size(); ++i) {
        row[0] = 0;
        for (std::size_t j = 1; j <= p.size(); ++j) {
            char16_t pc = p[j - 1];
            if (pc == u'?')
                row[j] = prev[j - 1];
            else if (pc == u'*')
                row[j] = row[j - 1] || prev[j];
            else
                row[j] = prev[j - 1] && s[i - 1] == pc;
        }
        std::swap(prev, row);
    }
    return prev[p.size()] != 0;
}

std::string InnerCore::ToJson(const ComputerSave& root) {
    TreeRecordWriter writer;
    return writer.Write(root);
}

const std::string& InnerCore::ReusedJson(const ComputerSave& root) {
    static TreeRecordWriter writer;
    return writer.Write(root);
}

InnerCore::ComputerSave InnerCore::FromJson(std::string_view json) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const std::exception& e) {
        Unreadable(e.what());
    }
    if (!j.is_object()) Unreadable("it is not a JSON object");
    ComputerSave root;
    if (auto dirs = j.find("dirs"); dirs != j.end()) ReadDirs(*dirs, root.dirs);
    return root;
}

std::string InnerCore::ComputerSave::ToString() const {
    std::string out = std::string(InnerCore::Key) + ":\n";
    ListDirs(out, dirs);
    return out;
}

LazySequence<std::string> InnerCore::EnumerateDirectories(const std::string& path, const std::string& searchPattern,
                                                          SearchOption searchOption) {
    return Enumerate(WalkKind::Directories, path, searchPattern, searchOption);
}

LazySequence<std::string> InnerCore::EnumerateFiles(const std::string& path, const std::string& searchPattern,
                                                    SearchOption searchOption) {
    return Enumerate(WalkKind::Files, path, searchPattern, searchOption);
}
