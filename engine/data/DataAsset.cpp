/*
 * Converts data assets to JSON documents and back, and writes them to disk. Reading checks the
 * type and the shape of the fields before it makes an instance, then hands the new object to the
 * resource layer and fills in its name and fields. Writing builds the same document from the live
 * object. Both directions share one pair of reference callbacks, so a field that points at another
 * asset is stored as a path and loaded again from that path.
 */
#include "engine/data/DataAsset.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Builds the two callbacks that the field reader and writer use for object references. Loading a
// reference may load a further asset, which may in turn have references of its own.
JsonRefs AssetRefs() {
    JsonRefs refs;
    refs.read = [](const Json& node, const TypeInfo* declared) -> Object* {
        auto a = node.find("asset");
        if (a == node.end() || !a->is_string())
            throw Error("a data asset can only refer to assets ({\"asset\": \"path\"})");
        // The type the field declares is the default; a "type" string in the node takes its place,
        // for instance to ask for a class derived from the declared one.
        const TypeInfo* type = declared;
        if (auto t = node.find("type"); t != node.end() && t->is_string())
            type = TypeRegistry::Find(t->get<std::string>());
        Object* o = Resources::Load(a->get<std::string>(), type);
        if (!o) throw Error(fmt::format("the asset '{}' was not found", a->get<std::string>()));
        return o;
    };
    refs.write = [](Object* o) -> Json {
        if (!o) return nullptr;
        std::string path = Resources::PathOf(o);
        if (path.empty()) return nullptr;  // made at run time: nothing to point at
        return Json{{"asset", path}};
    };
    return refs;
}

}  // namespace

DataAsset* DataAsset::CreateInstance(const TypeInfo* type) {
    RegisterDataTypes();
    if (!type || !type->IsA(TypeOf<DataAsset>()) || !type->CanCreate()) {
        Debug::LogError(
            fmt::format("'{}' is not a data asset type that can be created.", type ? type->FullName() : "null"));
        return nullptr;
    }
    std::unique_ptr<Object> made = type->CreateObject();
    // The factory hands back a plain Object. If that is not a DataAsset, the unique_ptr still owns
    // it and frees it on return.
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) return nullptr;
    // Ownership moves on here, so the raw pointer taken above is what the caller gets and must not
    // delete.
    Resources::Adopt(std::move(made));
    return asset;
}

DataAsset* ReadDataAsset(const Json& document, const std::string& source) {
    if (!document.is_object()) throw Error(fmt::format("{}: a data asset is a JSON object with a \"type\"", source));
    auto t = document.find("type");
    if (t == document.end() || !t->is_string())
        throw Error(fmt::format("{}: the data asset names no \"type\"", source));
    const TypeInfo* type = TypeRegistry::Find(t->get<std::string>());
    if (!type || !type->IsA(TypeOf<DataAsset>()))
        throw Error(fmt::format("{}: '{}' is not a registered data asset type", source, t->get<std::string>()));
    auto f = document.find("fields");
    if (f != document.end() && !f->is_object())
        throw Error(fmt::format("{}: \"fields\" must be a JSON object", source));
    DataAsset* asset = DataAsset::CreateInstance(type);
    if (!asset) throw Error(fmt::format("{}: '{}' cannot be created", source, type->FullName()));
    if (auto n = document.find("name"); n != document.end() && n->is_string()) asset->SetName(n->get<std::string>());
    if (f != document.end()) {
        JsonToFields(*f, Instance::Of(asset), AssetRefs(), source,
                     [&](const std::string& message) { Debug::LogError(message); });
    } else {
        // Without "fields" there is nothing to read, but the type's AfterDeserialize hook still
        // has to run on the new asset.
        type->AfterDeserialize(type->FromObject(asset));
    }
    return asset;
}

Json WriteDataAssetDocument(const DataAsset& asset) {
    // Instance::Of takes a mutable pointer, hence the cast; the fields are only read here.
    Instance inst = Instance::Of(const_cast<DataAsset*>(&asset));
    Json doc = Json::object();
    doc["type"] = inst.type ? inst.type->FullName() : std::string();
    doc["name"] = asset.Name();
    doc["fields"] = FieldsToJson(inst, AssetRefs());
    return doc;
}

void SaveDataAsset(const DataAsset& asset, const std::filesystem::path& file) {
    // The document is complete before any file is opened, so an error while building it leaves the
    // disk untouched.
    Json doc = WriteDataAssetDocument(asset);
    std::error_code ec;
    // The error code is not looked at: a folder that could not be made shows up as a failed open
    // below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw IOError(fmt::format("cannot write '{}'", file.string()));
        // The format follows the target's extension, not that of the temporary file, which ends in
        // ".tmp" ("a.cbor" is written as "a.cbor.tmp").
        if (file.extension() == ".cbor") {
            std::vector<std::uint8_t> bytes = Json::to_cbor(doc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        } else {
            // With the replace handler, invalid UTF-8 in a string becomes the replacement
            // character; the default handler would throw.
            out << doc.dump(2, ' ', false, Json::error_handler_t::replace);
        }
        // Buffered bytes may fail only when they reach the disk, so the stream is flushed before
        // its state is tested.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            throw IOError(fmt::format("cannot write '{}'", file.string()));
        }
    }
    // The block above has closed the stream by now; Windows does not normally rename a file that
    // is still open for writing.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw IOError(fmt::format("cannot write '{}'", file.string()));
    }
}

}  // namespace engine
