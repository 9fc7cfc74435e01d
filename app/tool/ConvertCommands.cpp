/*
 * Turns command-line text into the game's half, type-code or unpacked gzip forms and prints the
 * result. RegisterConvertCommands builds the command tree and binds options to shared strings;
 * parsing later fills them and runs the chosen callback, which checks its input and hands it to
 * the compression code. A failure goes through Fail, which leaves a message on stderr and exit
 * code 1 in the shared Context, from where Run in CommandLine.cpp returns it.
 */
#include "app/tool/ConvertCommands.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "compression/ACUtils.h"
#include "compression/HalfPrecision.h"
#include "compression/TypeAssets.h"
#include "engine/core/BitCast.h"

namespace murel::tool {

namespace {

using MeshCompressionTool::HalfPrecision;

// "0x" (or "0X") and hex digits, at most `bits` wide.
std::optional<std::uint32_t> Hex(const std::string& text, int bits) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    std::uint64_t v = 0;
    const char* begin = text.data() + 2;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(begin, end, v, 16);
    // A stop before end means a stray character, and a number beyond 64 bits sets ec. The 64-bit v
    // keeps a shift by 32 defined: 0x100000000 parses, leaves 1 after the shift and is refused.
    // Leading zeros pass, as the value is measured and not the digit count.
    if (ec != std::errc() || stop != end || v >> bits) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

// Does not throw, so a callback has to return right after calling it.
void Fail(Context& context, const std::string& command, const std::string& message) {
    std::fprintf(stderr, "murel-tool %s: %s\n", command.c_str(), message.c_str());
    context.exitCode = 1;
}

}  // namespace

void RegisterConvertCommands(CLI::App& app, Context& context) {
    auto* half = app.add_subcommand("half", "half-precision numbers, converted as the mesh records convert them");
    half->require_subcommand(1);
    // Captured by value as a shared_ptr, because the callbacks run during parsing, after this
    // function has returned. Encode and decode can share it, as one run takes just one of them.
    auto bits = std::make_shared<std::string>();
    auto* encode = half->add_subcommand(
        "encode",
        "float32 bits (0x and up to eight hex digits) to the stored half, printed as 0xhhhh: the fraction "
        "is truncated, magnitudes below 2^-14 give zero and from 65536 on infinity");
    encode->add_option("BITS", *bits, "the float's bits, e.g. 0x3f800000 for 1.0")->required();
    encode->callback([&context, bits] {
        std::optional<std::uint32_t> v = Hex(*bits, 32);
        if (!v) return Fail(context, "half", fmt::format("'{}' is not 0x and up to eight hex digits", *bits));
        // 0x3f800000 is 1.0f and prints as 0x3c00; the fixed width keeps leading zeros.
        PrintLine(context, fmt::format("0x{:04x}", HalfPrecision::FloatToHalfPrecision(engine::BitCast<float>(*v))));
    });
    auto* decode = half->add_subcommand(
        "decode",
        "a half (0x and up to four hex digits) to float32: prints its bits as 0x and eight hex digits, "
        "then its value");
    decode->add_option("HALF", *bits, "the half's bits, e.g. 0x3c00 for 1.0")->required();
    decode->callback([&context, bits] {
        std::optional<std::uint32_t> v = Hex(*bits, 16);
        if (!v) return Fail(context, "half", fmt::format("'{}' is not 0x and up to four hex digits", *bits));
        float f = HalfPrecision::HalfPrecisionToFloat(static_cast<std::uint16_t>(*v));
        const std::string bits = fmt::format("0x{:08x}", engine::BitCast<std::uint32_t>(f));
        // The value is stored as text because JSON has no number for infinity or NaN, which a half
        // can hold.
        if (context.json)
            std::printf("%s\n", nlohmann::json({{"bits", bits}, {"value", fmt::format("{}", f)}}).dump().c_str());
        else
            std::printf("%s %s\n", bits.c_str(), fmt::format("{}", f).c_str());
    });

    auto names = std::make_shared<std::vector<std::string>>();
    auto* typecode =
        app.add_subcommand("typecode",
                           "the signed 32-bit code of an asset type in reference records: FNV-1a of MODULE|TYPE over "
                           "UTF-16 code units");
    typecode->add_option("MODULE TYPE", *names, "the module name and the full type name (after --)")
        ->expected(2)
        ->required();
    // expected(2) with required() guarantees both elements here. A bare integer is valid JSON too,
    // so --json needs no second form.
    typecode->callback(
        [names] { std::printf("%d\n", Fix::AssetCompressor::TypeAssets::Encode((*names)[0], (*names)[1])); });

    auto* gzip = app.add_subcommand("gzip", "gzip data as the text records hold it");
    gzip->require_subcommand(1);
    auto file = std::make_shared<std::string>();
    auto* gunzip = gzip->add_subcommand(
        "decode",
        "write the unpacked bytes of every gzip member of FILE to stdout; nothing when it is not gzip or "
        "is damaged (exit 1)");
    gunzip->add_option("FILE", *file, "the gzip file")->required();
    gunzip->callback([&context, file] {
        if (RefuseJson(context, "gzip decode", "it writes the unpacked bytes as they are")) return;
        std::ifstream in(*file, std::ios::binary);
        if (!in) return Fail(context, "gzip", fmt::format("cannot read '{}'", *file));
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::uint8_t> out;
        try {
            out = Fix::AssetCompressor::ACUtils::DeCompress(bytes);
        } catch (const std::exception& e) {
            return Fail(context, "gzip", fmt::format("{}: {}", *file, e.what()));
        }
        // Reached after the whole input has unpacked without an exception, so a failure leaves
        // stdout empty, not cut short.
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    });
}

}  // namespace murel::tool
