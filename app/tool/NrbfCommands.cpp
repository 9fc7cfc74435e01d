/*
 * Reads a whole file into memory, parses it with nrbf::Read and prints the resulting message as
 * one line of JSON. Dump walks the records in stream order and looks up the object a record
 * defines by its id, so the output keeps the file's order while the contents come from the
 * message's object table. SlotJson renders each member or element, leaving plain values to
 * ValueJson and floating-point ones to Number. References are printed as ids and not followed, so
 * objects that refer to each other cannot cause endless recursion.
 */
#include "app/tool/NrbfCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/nrbf/Nrbf.h"

namespace murel::tool {

namespace {

using nlohmann::ordered_json;
namespace nrbf = engine::nrbf;

// A float or double as a JSON number that reads back as the same value (shortest text), or the
// strings "nan", "inf", "-inf".
template <typename F>
ordered_json Number(F v) {
    // JSON has no literal for NaN or the infinities, so these become strings before the number
    // path is reached.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // The detour through text matters for float: 0.1f formats as "0.1" and is printed as 0.1,
    // whereas widening it directly to double would print 0.10000000149011612.
    return std::strtod(fmt::format("{}", v).c_str(), nullptr);
}

ordered_json ValueJson(const engine::Value& v) {
    switch (v.Kind()) {
        case engine::ValueKind::Bool: return v.As<bool>();
        // A char is written as its UTF-16 code unit, 'A' as 65, because half of a surrogate pair
        // alone is not valid text.
        case engine::ValueKind::Char: return static_cast<int>(v.As<char16_t>());
        case engine::ValueKind::Int8: return v.As<std::int8_t>();
        case engine::ValueKind::UInt8: return v.As<std::uint8_t>();
        case engine::ValueKind::Int16: return v.As<std::int16_t>();
        case engine::ValueKind::UInt16: return v.As<std::uint16_t>();
        case engine::ValueKind::Int32: return v.As<std::int32_t>();
        case engine::ValueKind::UInt32: return v.As<std::uint32_t>();
        case engine::ValueKind::Int64: return v.As<std::int64_t>();
        case engine::ValueKind::UInt64: return v.As<std::uint64_t>();
        case engine::ValueKind::Float: return Number(v.As<float>());
        case engine::ValueKind::Double: return Number(v.As<double>());
        case engine::ValueKind::String: return v.AsString();
        default: return v.ToString();
    }
}

// A member or element: null, {"ref": id}, or {"type": kind, "value": value}.
ordered_json SlotJson(const nrbf::Slot& s) {
    // The reference is tested first, so a slot that carries one is never reported as null or as a
    // value.
    if (s.ref) return {{"ref", *s.ref}};
    if (s.value.IsEmpty()) return nullptr;
    return {{"type", engine::KindName(s.value.Kind())}, {"value", ValueJson(s.value)}};
}

ordered_json Dump(const nrbf::Message& m) {
    ordered_json records = ordered_json::array();
    for (const nrbf::RecordInfo& r : m.records) {
        ordered_json rec = {{"offset", r.offset}, {"kind", std::string(nrbf::RecordName(r.type))}};
        std::string kind(nrbf::RecordName(r.type));
        auto object = m.objects.find(r.id);
        // The meaning of r.id depends on the record kind: an object id here, but a library id, a
        // reference target or a count elsewhere. This flag keeps an id that merely equals some
        // object's id from pulling in that object's contents. The tests match the text returned by
        // RecordName, so they depend on its spelling.
        bool defines = kind.find("Class") != std::string::npos || kind == "BinaryObjectString" ||
                       kind.find("Array") != std::string::npos;
        if (kind == "SerializedStreamHeader") {
            rec["rootId"] = r.id;
        } else if (kind == "BinaryLibrary") {
            rec["libraryId"] = r.id;
            auto lib = m.libraries.find(r.id);
            if (lib != m.libraries.end()) rec["name"] = lib->second;
        } else if (kind == "MemberReference") {
            rec["ref"] = r.id;
        } else if (kind == "ObjectNullMultiple" || kind == "ObjectNullMultiple256") {
            // For these two kinds the id field carries the number of nulls in the run.
            rec["count"] = r.id;
        } else if (defines && object != m.objects.end()) {
            rec["id"] = r.id;
            const nrbf::StoredObject& o = object->second;
            if (o.kind == nrbf::StoredObject::Kind::Class) {
                rec["class"] = o.cls.Name();
                rec["library"] = o.cls.Library();
                ordered_json members = ordered_json::array();
                // Names and values sit in parallel lists; stopping at the shorter one keeps both
                // indexes in range.
                for (std::size_t i = 0; i < o.cls.members.size() && i < o.cls.MemberNames().size(); ++i)
                    members.push_back({{"name", o.cls.MemberNames()[i]}, {"value", SlotJson(o.cls.members[i])}});
                rec["members"] = members;
            } else if (o.kind == nrbf::StoredObject::Kind::String) {
                rec["value"] = o.text;
            } else {
                ordered_json elements = ordered_json::array();
                for (const nrbf::Slot& e : o.array.elements) elements.push_back(SlotJson(e));
                rec["elements"] = elements;
            }
        }
        records.push_back(rec);
    }
    return {{"rootId", m.rootId}, {"records", records}};
}

}  // namespace

// The output is JSON whether or not context.json is set.
void RegisterNrbfCommands(CLI::App& app, Context& context) {
    auto* nrbfCommand = app.add_subcommand("nrbf", "MS-NRBF messages (save files and others)");
    nrbfCommand->require_subcommand(1);
    // The callback runs during parsing, after this function has returned, so the path is shared
    // between the option and the lambda. The context is captured by reference and has to outlive
    // the app's parsing.
    auto file = std::make_shared<std::string>();
    auto* dump = nrbfCommand->add_subcommand(
        "dump",
        "print a message as JSON: its records in order with their kinds and offsets, object ids, class and "
        "library names, members and values, array elements and references (exit 1: malformed, with the "
        "byte offset)");
    dump->add_option("FILE", *file, "the message's bytes")->required();
    dump->callback([&context, file] {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "murel-tool nrbf: cannot read '%s'\n", file->c_str());
            context.exitCode = 1;
            return;
        }
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            nrbf::Message message = nrbf::Read(bytes);
            // Bytes that are not valid UTF-8 are replaced instead of making dump throw. The text
            // is complete before printf starts, so an exception from Read or Dump leaves stdout
            // empty.
            std::printf("%s\n", Dump(message).dump(-1, ' ', false, ordered_json::error_handler_t::replace).c_str());
            context.exitCode = 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel-tool nrbf: %s: %s\n", file->c_str(), e.what());
            context.exitCode = 1;
        }
    });
}

}  // namespace murel::tool
