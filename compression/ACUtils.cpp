// Assigns values along dotted property paths and packs or unpacks gzip data. SetField splits a
// path, walks down it while stacking each container it passes, then unwinds that stack so a
// changed copy reaches its parent. List steps go through MatchIndexer and ParseIndex; member steps
// get their getter and setter from ParserManager, which finds only registered parsers, so type
// registration has to come first. The gzip functions share nothing with the path code.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "compression/ACUtils.h"

#include <pcre2.h>
#include <libdeflate.h>

#include <fmt/format.h>

#include <charconv>
#include <functional>

#include "compression/ITokenParser.h"
#include "compression/ParserManager.h"
#include "engine/core/Errors.h"

namespace Fix::AssetCompressor {

namespace {

// Compiles the pattern on first use and keeps it for the life of the process, so callers must not
// free it. If compilation throws, the static stays uninitialised and the next call tries again.
pcre2_code* IndexerCode() {
    static pcre2_code* code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(ACUtils::Indexer), PCRE2_ZERO_TERMINATED, 0, &error,
                                      &offset, nullptr);
        if (!c) throw engine::Error("The element index pattern does not compile.");
        return c;
    }();
    return code;
}

// Accepts the digits only when the whole string is consumed. Empty digits, as from data[], fail as
// a format error. For 99999999999 from_chars still moves end past the last digit, so the format
// test passes and the range test reports it.
int ParseIndex(const std::string& digits) {
    int index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw engine::Error("Input string was not in a correct format.");
    if (ec == std::errc::result_out_of_range)
        throw engine::Error("Value was either too large or too small for an Int32.");
    return index;
}

// One level of the walk: the container the value is written into on the way back.
struct WriteBack {
    engine::Value container;
    std::size_t index = 0;         // list elements
    ParserManager::Setter setter;  // members (unset for list elements)
};

}  // namespace

std::optional<std::string> ACUtils::MatchIndexer(std::string_view part) {
    pcre2_code* code = IndexerCode();
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(part.data()), part.size(), 0, 0, match, nullptr);
    std::optional<std::string> digits;
    // A match returns 2, for the whole match plus group 1; no match is negative. Slots 2 and 3 of
    // the offset vector bound group 1, so data[12] gives 12 and data[] gives an empty string, not
    // nullopt.
    if (rc > 1) {
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
        digits = std::string(part.substr(ov[2], ov[3] - ov[2]));
    }
    pcre2_match_data_free(match);
    return digits;
}

engine::Value ACUtils::SetField(engine::Value obj, const std::string& propertyPath, const engine::Value& v) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        std::size_t dot = propertyPath.find('.', start);
        parts.push_back(propertyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }

    engine::Value current = std::move(obj);
    std::vector<WriteBack> steps;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> digits;
        // Array counts as a list step only when an index part follows; otherwise it is looked up
        // as an ordinary member name.
        if (parts[i] == "Array" && i + 1 < parts.size()) digits = MatchIndexer(parts[i + 1]);
        if (digits) {
            int index = ParseIndex(*digits);
            if (current.Kind() != engine::ValueKind::List) throw engine::Error("不支持的类型 在这补充");
            const engine::ValueList& list = current.AsList();
            if (index < 0 || static_cast<std::size_t>(index) >= list.size())
                throw engine::IndexError(
                    "Index was out of range. Must be non-negative and less than the size of the collection.");
            // Taken out before current is moved into steps, because list refers into current and
            // must not be read after the move.
            engine::Value element = list[static_cast<std::size_t>(index)];
            steps.push_back({std::move(current), static_cast<std::size_t>(index), {}});
            current = std::move(element);
            ++i;  // the index part belongs to this step
            continue;
        }
        // Tested only before a member step, so the value at the end of the path may itself be
        // absent and still be replaced.
        if (IsAbsent(current))
            throw engine::Error(
                fmt::format("The property path '{}' reaches an absent object at '{}'.", propertyPath, parts[i]));
        ParserManager::Getter getter;
        ParserManager::Setter setter;
        ParserManager::Parse(TypeOfSource(current), parts[i], getter, setter);
        engine::Value next = getter(current);
        steps.push_back({std::move(current), 0, std::move(setter)});
        current = std::move(next);
    }

    // Most recent level first: each writes what it receives and hands its container upwards.
    engine::Value carry = v;
    // For part.weight the first pass writes v into the weight of the held part, and the second
    // writes that part back into obj. List steps were stored with an empty setter, which selects
    // the indexed assignment.
    while (!steps.empty()) {
        WriteBack step = std::move(steps.back());
        steps.pop_back();
        if (step.setter)
            step.setter(step.container, carry);
        else
            step.container.AsList()[step.index] = carry;
        carry = std::move(step.container);
    }
    // The walk left current at the end of the path, read before any write, so this is the old
    // value.
    return current;
}

std::vector<std::uint8_t> ACUtils::Compress(const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> c(libdeflate_alloc_compressor(6),
                                                                                    &libdeflate_free_compressor);
    if (!c) throw std::bad_alloc();
    std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(c.get(), bytes.size()));
    std::size_t n = libdeflate_gzip_compress(c.get(), bytes.data(), bytes.size(), out.data(), out.size());
    if (n == 0) throw engine::IOError("gzip packing failed.");
    out.resize(n);
    return out;
}

std::vector<std::uint8_t> ACUtils::DeCompress(const std::vector<std::uint8_t>& bytes) {
    return DeCompress(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> ACUtils::DeCompress(const std::uint8_t* data, std::size_t size) {
    // Deflate expands at most about 1032 times: a member claiming more is damaged whatever its
    // trailer says. The trailer's claim is not trusted for the buffer either: the first try gets
    // room for a ratio typical of texts and meshes, and the buffer doubles only while the decoder
    // asks for more, so a small record can never commit far more memory than it really unpacks to.
    constexpr std::size_t MaxRatio = 1032;
    constexpr std::size_t FirstRatio = 8;
    constexpr std::size_t MinMember = 18;  // header, empty deflate block, trailer
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> d(libdeflate_alloc_decompressor(),
                                                                                        &libdeflate_free_decompressor);
    if (!d) throw std::bad_alloc();
    std::vector<std::uint8_t> out;
    std::size_t produced = 0, pos = 0;
    // Each pass unpacks one member and appends it. Empty input skips the loop and returns an empty
    // vector, while bytes after a member must start another member or the call throws.
    while (pos < size) {
        std::size_t left = size - pos;
        if (left < 2 || data[pos] != 0x1f || data[pos + 1] != 0x8b)
            throw engine::IOError(
                "The magic number in GZip header is not correct. Make sure you are passing in a GZip stream.");
        if (left < MinMember) throw engine::IOError("The gzip stream ends before its member is complete.");
        // The last trailer holds the last member's size (modulo 2^32): exact for one member.
        const std::uint8_t* t = data + size - 4;
        std::size_t claim = t[0] | (t[1] << 8) | (t[2] << 16) | (static_cast<std::size_t>(t[3]) << 24);
        std::size_t room = std::min(MaxDecompressedSize - produced, left * MaxRatio);
        // With 1000 bytes left and a claim of 20000, the first try gets 8064 bytes, then 16128,
        // then 32256, which fits. The floor of 64 matters when the claim is 0, as when an empty
        // member follows others: a capacity of 0 would stay 0 when doubled.
        std::size_t capacity = std::min({std::max<std::size_t>(claim, 64), left * FirstRatio + 64, room});
        for (;;) {
            // A retry decodes the same member from its start over the same output area, because
            // produced and pos move only on success.
            out.resize(produced + capacity);
            std::size_t used = 0, made = 0;
            libdeflate_result r =
                libdeflate_gzip_decompress_ex(d.get(), data + pos, left, out.data() + produced, capacity, &used, &made);
            if (r == LIBDEFLATE_SUCCESS) {
                produced += made;
                pos += used;
                break;
            }
            if (r != LIBDEFLATE_INSUFFICIENT_SPACE) throw engine::IOError("The gzip data is damaged.");
            if (capacity >= room)
                throw engine::IOError(fmt::format("The gzip data unpacks to more than {} bytes.",
                                                  std::min(MaxDecompressedSize, produced + room)));
            capacity = std::min(capacity * 2, room);
        }
    }
    out.resize(produced);
    return out;
}

}  // namespace Fix::AssetCompressor
