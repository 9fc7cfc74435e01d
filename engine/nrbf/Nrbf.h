#pragma once
// MS-NRBF, the .NET binary serialisation format, as used by save files.
//
// Reading follows the safe-reading rules for this format: no type is ever loaded or
// instantiated (records become plain data), every length and count is checked against the bytes
// left, nothing is pre-allocated from a size the input claims, and nested objects are read with an
// explicit work list, never by recursion on input depth. Objects that reuse a class description
// share it, and the whole decoded message is held to a budget far above any save file, so a
// small message can never make the reader hold much memory. A malformed message fails with
// NrbfFormatError, which names the byte offset.
//
// Writing produces one message holding one class with primitive members (the save record).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/reflect/Value.h"

namespace engine::nrbf {

class NrbfFormatError : public Error {
public:
    NrbfFormatError(std::string message, std::size_t offset)
        : Error(message + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// One member or array element: a primitive or string value, a reference to another object of the
// message, or null.
struct Slot {
    Value value;                      // primitives and strings; empty for references and null
    std::optional<std::int32_t> ref;  // id of the object it points to
    bool IsNull() const { return value.IsEmpty() && !ref; }
};

// A class as a message describes it once; every object of the class shares it.
struct ClassDescription {
    std::string name;     // full type name, e.g. "PlayerData"
    std::string library;  // library name, or "" for system classes
    std::vector<std::string> memberNames;
};

struct ClassObject {
    std::shared_ptr<const ClassDescription> description;  // never null in a read message
    std::vector<Slot> members;
    const std::string& Name() const { return description->name; }
    const std::string& Library() const { return description->library; }
    const std::vector<std::string>& MemberNames() const { return description->memberNames; }
    // The member of that name, or null.
    const Slot* Member(std::string_view memberName) const;
};

struct ArrayObject {
    std::vector<Slot> elements;
};

struct StoredObject {
    enum class Kind { Class, String, Array } kind = Kind::Class;
    ClassObject cls;
    std::string text;  // Kind::String
    ArrayObject array;
};

// One record of a message as it was read, for tools that show a message record by record.
struct RecordInfo {
    std::size_t offset = 0;  // of the record type byte
    std::uint8_t type = 0;   // the record type (RecordName gives its name)
    // The object the record defines (classes, strings, arrays), the library id (BinaryLibrary),
    // the object referred to (MemberReference), the null count (ObjectNullMultiple*), the root
    // id (SerializedStreamHeader); 0 otherwise.
    std::int32_t id = 0;
};

// "ClassWithMembersAndTypes", ..., or "Unknown".
std::string_view RecordName(std::uint8_t type);

struct Message {
    std::int32_t rootId = 0;
    std::vector<RecordInfo> records;  // every record, in the order of the bytes
    std::map<std::int32_t, StoredObject> objects;
    std::map<std::int32_t, std::string> libraries;
    // The root object when it is a class, else null.
    const ClassObject* RootClass() const;
};

// What a read message may hold in memory, all objects, values and descriptions together.
inline constexpr std::size_t MaxDecodedBytes = std::size_t{16} << 20;

// Parses one message. Bytes after the message end are ignored.
Message Read(std::span<const std::uint8_t> bytes);

// A class with primitive members, to write.
struct PrimitiveMember {
    std::string name;
    PrimitiveType type;
    Value value;  // converted to `type` when written
};

// One message: header (root id 1), the library record, the class with its members and types,
// the values, the message end.
std::vector<std::uint8_t> WriteClass(std::string_view library, std::string_view className,
                                     const std::vector<PrimitiveMember>& members);
// The same into `out`, which is emptied first: a buffer kept between writes takes a message
// without allocating once it is big enough.
void WriteClass(std::vector<std::uint8_t>& out, std::string_view library, std::string_view className,
                const std::vector<PrimitiveMember>& members);

// A readable dump of a message, for tools.
std::string Describe(const Message& message);

}  // namespace engine::nrbf
