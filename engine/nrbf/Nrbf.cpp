/*
 * Decodes messages in the .NET binary record format (NRBF) into a flat table of objects keyed by
 * id, and encodes messages that hold one class of primitive members. Read runs a Reader over a
 * Cursor: the header comes first, then records. A record that opens an object stores it and stacks
 * a Frame for the values it still owes, and that stack is drained before another top-level record
 * is read. Nested objects therefore wait in a vector instead of the call stack, and slots point at
 * other objects by id. Malformed input ends in an NrbfFormatError, and decoded data is charged to
 * one running byte budget.
 */
#include "engine/nrbf/Nrbf.h"

#include <fmt/format.h>

#include <cstring>
#include <utf8.h>

namespace engine::nrbf {

namespace {

// The byte that opens a record on the wire. RecordName uses the same values as indexes into its
// table of names, so the two must stay in step.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Limits far above any save file, so that hostile input cannot make the reader hold much memory.
// Runs of nulls are the one place where a few bytes stand for many values: all the nulls of a
// message together may not pass MaxNullsPerMessage.
constexpr std::size_t MaxPendingFrames = 1 << 16;
// Holds for the total of one array, over all its dimensions: 1048576 elements pass, 1048577 are
// refused.
constexpr std::int64_t MaxElements = 1 << 20;
constexpr std::int64_t MaxNullsPerMessage = 1 << 20;
// What a map entry costs beside its value (node links and key), for the decoded-size budget.
constexpr std::size_t MapNodeOverhead = 48;

// A forward-only reader over bytes it does not own: the span's memory must stay alive while the
// cursor is in use. Reads check the bytes left before they touch them.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> b) : b_(b) {}
    // The position of the next unread byte. Callers that have just taken a record's type byte
    // subtract 1 to get where the record starts.
    std::size_t Offset() const { return pos_; }
    std::size_t Left() const { return b_.size() - pos_; }
    // Reports the position reached so far, which may lie past the start of the value at fault.
    // Being noreturn, it can end a branch or a function that would otherwise owe a return value.
    [[noreturn]] void Fail(const std::string& what) const { throw NrbfFormatError(what, pos_); }
    // Compares with what is left instead of computing pos_ + n, which could wrap for a huge n.
    void Need(std::size_t n) const {
        if (Left() < n) Fail(fmt::format("the message ends early: {} byte(s) needed, {} left", n, Left()));
    }
    std::uint8_t U8() {
        Need(1);
        return b_[pos_++];
    }
    template <typename T>
    T Le() {
        Need(sizeof(T));
        // Puts the value together from its lowest byte up: 2C 01 read as a 16-bit integer is 0x2C
        // + (0x01 << 8) = 300. T may be at most eight bytes wide.
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t(b_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        T out;
        // Copies bits instead of converting, so floats and negative integers keep their exact
        // pattern. The low bytes of v must come first in memory, as they do on a little-endian
        // machine.
        std::memcpy(&out, &v, sizeof(T));
        return out;
    }
    std::int32_t I32() { return Le<std::int32_t>(); }
    // LengthPrefixedString: a 7-bit encoded length of at most five bytes, then UTF-8.
    std::string String() {
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows. AC 02 is 0x2C + (2 << 7) = 44 + 256 = 300.
        std::uint32_t len = 0;
        for (int i = 0;; ++i) {
            // Tested before the byte is read, so a sixth length byte is never consumed.
            if (i == 5) Fail("a string length longer than five bytes");
            std::uint8_t b = U8();
            len |= std::uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // The fifth byte is shifted by 28 and can set bit 31, which a signed 32-bit length cannot
        // hold.
        if (len > 0x7FFFFFFFu) Fail("a string length beyond 2^31 - 1");
        // Must come before the string is built: a false length then fails here instead of causing
        // a large allocation.
        Need(len);
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        if (!utf8::is_valid(s.begin(), s.end())) Fail("a string that is not valid UTF-8");
        return s;
    }
    // Reads a signed count and refuses negative ones, so callers can cast the result to an
    // unsigned size. The text passed in names the count in the error.
    std::int32_t Count(const char* what) {
        std::int32_t n = I32();
        if (n < 0) Fail(fmt::format("a negative {}", what));
        return n;
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

// Reads the bare value of a type that is already known, with no record byte in front. Any non-zero
// byte is true, a Decimal stays text, and TimeSpan and DateTime are kept as their raw 64 bits.
Value ReadPrimitive(Cursor& c, PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return Value(c.U8() != 0);
        case PrimitiveType::Byte: return Value(c.U8());
        case PrimitiveType::SByte: return Value(static_cast<std::int8_t>(c.U8()));
        case PrimitiveType::Char: {
            // One UTF-8 encoded character.
            std::uint8_t lead = c.U8();
            // The lead byte's high bits tell how many bytes follow: 41 has none, C3 (C3 >> 5 = 6)
            // has one, E2 (E2 >> 4 = 14) two and F0 (F0 >> 3 = 30) three. A continuation byte such
            // as 80 cannot lead and gives -1.
            int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
            if (extra < 0) c.Fail("a Char that is not UTF-8");
            std::string s(1, static_cast<char>(lead));
            for (int i = 0; i < extra; ++i) s += static_cast<char>(c.U8());
            if (!utf8::is_valid(s.begin(), s.end())) c.Fail("a Char that is not UTF-8");
            std::u16string u = utf8::utf8to16(s);
            return Value(u.empty() ? char16_t(0) : u[0]);
        }
        case PrimitiveType::Decimal: return Value(c.String());
        case PrimitiveType::Double: return Value(c.Le<double>());
        case PrimitiveType::Single: return Value(c.Le<float>());
        case PrimitiveType::Int16: return Value(c.Le<std::int16_t>());
        case PrimitiveType::Int32: return Value(c.Le<std::int32_t>());
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return Value(c.Le<std::int64_t>());
        case PrimitiveType::UInt16: return Value(c.Le<std::uint16_t>());
        case PrimitiveType::UInt32: return Value(c.Le<std::uint32_t>());
        case PrimitiveType::UInt64: return Value(c.Le<std::uint64_t>());
        case PrimitiveType::Null: return Value();
        case PrimitiveType::String: return Value(c.String());
    }
    // Reached when t matches none of the cases, since each of them returns or fails.
    c.Fail(fmt::format("unknown primitive type {}", static_cast<int>(t)));
}

// Checks the byte before the cast, so the switch in ReadPrimitive gets a known type. The number 4
// lies inside the range but names no type.
PrimitiveType ReadPrimitiveType(Cursor& c) {
    std::uint8_t t = c.U8();
    if (t < 1 || t > 18 || t == 4) c.Fail(fmt::format("unknown primitive type {}", t));
    return static_cast<PrimitiveType>(t);
}

// Member and array element types: Null and String are not primitive element types (a value of
// no bytes would let a few bytes claim any number of elements).
PrimitiveType ReadElementType(Cursor& c) {
    PrimitiveType t = ReadPrimitiveType(c);
    if (t == PrimitiveType::Null || t == PrimitiveType::String)
        c.Fail(fmt::format("primitive type {} cannot type a member or an element", static_cast<int>(t)));
    return t;
}

// Two parallel lists, one entry per member in the order of the names. Members of other kinds hold
// Null in the primitive list, so one index serves both.
struct MemberTypes {
    std::vector<BinaryType> binary;
    std::vector<PrimitiveType> primitive;  // for Primitive and PrimitiveArray members
};

// What a class record declares about its layout. Later objects of the class reuse it through
// ClassWithId, and they all share the one description.
struct ClassMeta {
    std::shared_ptr<ClassDescription> description;
    MemberTypes types;
};

// Values still to be read into an object: members of a class or elements of an array.
struct Frame {
    // An id and not a pointer: the object is looked up again for each value that is added.
    std::int32_t object;
    // Above zero for as long as the frame is stacked: Push drops empty frames, and FillFrame pops
    // a frame when this reaches zero.
    std::int64_t left;
    std::size_t next = 0;             // index of the next member (classes)
    const ClassMeta* meta = nullptr;  // classes; null for arrays
    bool primitiveElements = false;   // arrays of primitives
    PrimitiveType elementType = PrimitiveType::Null;
};

// Holds the state of decoding one message. It is good for a single Run, which moves the finished
// message out.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : c_(bytes) {}

    // Reads the header and then records up to MessageEnd; bytes after that record are not looked
    // at.
    Message Run() {
        if (c_.U8() != SerializedStreamHeader) c_.Fail("the message does not start with a header record");
        msg_.rootId = c_.I32();
        Note(0, SerializedStreamHeader, msg_.rootId);
        // Read only to move past it; the value is not kept.
        c_.I32();  // header id
        std::int32_t major = c_.I32(), minor = c_.I32();
        if (major != 1 || minor != 0) c_.Fail(fmt::format("unsupported format version {}.{}", major, minor));
        while (true) {
            // While a frame is open, the next bytes belong to the innermost object. Taking them
            // for a top-level record would misread member values as record types.
            if (!frames_.empty()) {
                FillFrame();
                continue;
            }
            std::uint8_t r = c_.U8();
            // Handled here because ReadValueRecord treats an end record as a failure: at this
            // point no object is waiting for values.
            if (r == MessageEnd) {
                Note(c_.Offset() - 1, MessageEnd, 0);
                break;
            }
            // Nothing holds a top-level value, so its slot is dropped. The object itself stays in
            // the message and is found by its id.
            Slot ignored;
            ReadValueRecord(r, ignored, true);
        }
        // Can only be checked at the end, as the root may be defined after other objects.
        if (!msg_.objects.count(msg_.rootId)) c_.Fail(fmt::format("the root object {} is missing", msg_.rootId));
        return std::move(msg_);
    }

private:
    // Registers an empty object under its id. The kind has to be set before any value is added,
    // because SlotsOf picks the list to fill by it.
    StoredObject& NewObject(std::int32_t id, StoredObject::Kind kind) {
        if (id == 0) c_.Fail("an object id of 0");
        Spend(sizeof(StoredObject) + MapNodeOverhead);
        auto [it, fresh] = msg_.objects.try_emplace(id);
        if (!fresh) c_.Fail(fmt::format("object id {} is used twice", id));
        it->second.kind = kind;
        return it->second;
    }

    // An object without values is complete at once and gets no frame; otherwise FillFrame would
    // take its count below zero. Since FillFrame pops a frame before reading its last value, a
    // chain that nests through last members does not deepen the stack.
    void Push(Frame f) {
        if (frames_.size() >= MaxPendingFrames) c_.Fail("objects nested too deeply");
        if (f.left > 0) frames_.push_back(f);
    }

    // Counts what the decoded message holds; past the budget the message is refused.
    void Spend(std::size_t bytes) {
        // The sum only grows. It is an estimate built from type sizes and text lengths, and
        // callers mostly charge it before they store the data.
        decoded_ += bytes;
        if (decoded_ > MaxDecodedBytes) c_.Fail("a message that decodes to more than this reader accepts");
    }

    // Takes the id because reading the value may have created objects and changed the frame stack
    // in the meantime. Text held in the slot is charged on top of the slot's own size.
    void Add(std::int32_t id, Slot s) {
        Spend(sizeof(Slot) + (s.value.Kind() == ValueKind::String ? s.value.AsString().size() : 0));
        SlotsOf(id).push_back(std::move(s));
    }

    // Meant for ids taken from frames, whose objects NewObject has already stored as a class or an
    // array; an unknown id makes at() throw.
    std::vector<Slot>& SlotsOf(std::int32_t id) {
        StoredObject& o = msg_.objects.at(id);
        return o.kind == StoredObject::Kind::Class ? o.cls.members : o.array.elements;
    }

    // Reads the next value of the innermost object being filled.
    void FillFrame() {
        // This reference dies when the frame is popped or when a push moves the vector, so the
        // branches copy what they need first.
        Frame& f = frames_.back();
        std::int32_t id = f.object;
        if (f.meta) {
            // Everything needed of the frame is taken before it may be popped.
            const ClassMeta* meta = f.meta;
            std::size_t i = f.next++;
            f.left--;
            BinaryType bt = meta->types.binary[i];
            if (f.left == 0) frames_.pop_back();  // pop first: reading the value may push a new frame
            Slot s;
            if (bt == BinaryType::Primitive)
                s.value = ReadPrimitive(c_, meta->types.primitive[i]);
            else
                ReadValueRecord(c_.U8(), s, false);
            // If the value opened a child object, the slot holds just the child's id and is stored
            // now, before the child's own values are read. The parent's slots thus stay in member
            // order.
            Add(id, std::move(s));
            return;
        }
        // Elements of a primitive array follow each other as bare values, without a record byte
        // for each.
        if (f.primitiveElements) {
            PrimitiveType t = f.elementType;
            if (--f.left == 0) frames_.pop_back();
            Add(id, Slot{ReadPrimitive(c_, t), std::nullopt});
            return;
        }
        std::uint8_t r = c_.U8();
        // One record stands for several elements. With five elements and one already read, the
        // bytes 0D 04 add four empty slots, bring left from 4 to 0 and close the frame.
        if (r == ObjectNullMultiple256 || r == ObjectNullMultiple) {
            std::size_t at = c_.Offset() - 1;
            std::int64_t n = r == ObjectNullMultiple256 ? c_.U8() : c_.Count("null count");
            Note(at, r, static_cast<std::int32_t>(n));
            // This check, the null total and the budget all come before the loop below, so a
            // refused run adds no slots.
            if (n > f.left) c_.Fail("more nulls than the array has elements left");
            nulls_ += n;
            if (nulls_ > MaxNullsPerMessage) c_.Fail("more nulls than this reader accepts");
            f.left -= n;
            Spend(static_cast<std::size_t>(n) * sizeof(Slot));
            auto& slots = SlotsOf(id);
            for (std::int64_t k = 0; k < n; ++k) slots.emplace_back();
            if (f.left == 0) frames_.pop_back();
            return;
        }
        // Popped before the value is read, as for classes: the record may push a frame, and that
        // one must end up on top.
        if (--f.left == 0) frames_.pop_back();
        Slot s;
        ReadValueRecord(r, s, false);
        Add(id, std::move(s));
    }

    // Works in two passes because the format lists the kinds of all members first and then the
    // extra details of those that need them, in the same order.
    MemberTypes ReadMemberTypes(std::int32_t count) {
        MemberTypes t;
        // Each member takes at least one byte of type information: a count beyond the bytes left is false.
        c_.Need(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::uint8_t b = c_.U8();
            if (b > 7) c_.Fail(fmt::format("unknown binary type {}", b));
            t.binary.push_back(static_cast<BinaryType>(b));
        }
        // Gives both lists the same length, so FillFrame can use a member's index in either.
        t.primitive.assign(t.binary.size(), PrimitiveType::Null);
        for (std::size_t i = 0; i < t.binary.size(); ++i) {
            switch (t.binary[i]) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: t.primitive[i] = ReadElementType(c_); break;
                // The type name is read just to get past it; values of such members arrive as
                // records that describe themselves.
                case BinaryType::SystemClass: c_.String(); break;
                case BinaryType::Class:
                    c_.String();
                    c_.I32();
                    break;
                default: break;
            }
        }
        return t;
    }

    // Reads the part common to the four class records: object id, class name and member names. The
    // id belongs to the object being defined, and the class layout is filed under it too.
    void ReadClassInfo(ClassDescription& d, std::int32_t& id) {
        id = c_.I32();
        d.name = c_.String();
        std::int32_t count = c_.Count("member count");
        c_.Need(static_cast<std::size_t>(count));  // every name takes at least its length byte
        Spend(sizeof(ClassMeta) + d.name.size());
        for (std::int32_t i = 0; i < count; ++i) {
            d.memberNames.push_back(c_.String());
            Spend(sizeof(std::string) + d.memberNames.back().size());
        }
    }

    // Stores the object before pushing its frame, because filling looks it up by id. The frame
    // keeps the address of meta, which must therefore outlive it; metas_ owns it.
    void StartClass(std::int32_t id, const ClassMeta& meta) {
        StoredObject& o = NewObject(id, StoredObject::Kind::Class);
        o.cls.description = meta.description;
        Push(Frame{id, static_cast<std::int64_t>(meta.description->memberNames.size()), 0, &meta});
    }

    // A library has to be declared before the class that names it, as no later declaration is
    // waited for.
    std::string LibraryName(std::int32_t libraryId) {
        auto it = msg_.libraries.find(libraryId);
        if (it == msg_.libraries.end()) c_.Fail(fmt::format("library {} is not declared", libraryId));
        return it->second;
    }

    std::int64_t ElementCount(std::int32_t n) {
        if (n > MaxElements) c_.Fail("an array larger than this reader accepts");
        return n;
    }

    // A record that stands for a value (at top level, or as a member or element).
    // Adds a record to the message's record list (counted against what the message may hold).
    std::size_t Note(std::size_t offset, std::uint8_t type, std::int32_t id) {
        Spend(sizeof(RecordInfo));
        msg_.records.push_back({offset, type, id});
        return msg_.records.size() - 1;
    }

    // Reads one record whose type byte r is already consumed. The slot ends up with a reference,
    // with a value, or untouched for null. An object's members or elements are not read here: a
    // frame is pushed and FillFrame fetches them.
    void ReadValueRecord(std::uint8_t r, Slot& slot, bool topLevel) {
        std::size_t record = Note(c_.Offset() - 1, r, 0);
        // The id the record defines or names, once read (by index: the list may grow meanwhile).
        auto note = [&](std::int32_t id) { msg_.records[record].id = id; };
        switch (r) {
            case BinaryLibrary: {
                std::int32_t id = c_.I32();
                note(id);
                std::string name = c_.String();
                // The emplace leaves an existing entry alone and reports false, which is how a
                // repeated id shows.
                if (!msg_.libraries.emplace(id, std::move(name)).second)
                    c_.Fail(fmt::format("library id {} is declared twice", id));
                if (!topLevel) ReadValueRecord(c_.U8(), slot, false);  // the value follows the library
                return;
            }
            case ClassWithMembersAndTypes:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembers:
            case SystemClassWithMembers: {
                auto meta = std::make_unique<ClassMeta>();
                auto description = std::make_shared<ClassDescription>();
                std::int32_t id = 0;
                ReadClassInfo(*description, id);
                note(id);
                std::size_t count = description->memberNames.size();
                // The other two class records carry names but no member types.
                bool typed = r == ClassWithMembersAndTypes || r == SystemClassWithMembersAndTypes;
                if (typed) {
                    meta->types = ReadMemberTypes(static_cast<std::int32_t>(count));
                } else {
                    // Without type information every member value is a record of its own.
                    meta->types.binary.assign(count, BinaryType::Object);
                    meta->types.primitive.assign(count, PrimitiveType::Null);
                }
                // Charges for the type lists, which ReadClassInfo's charge for the names does not
                // include.
                Spend(count * (sizeof(BinaryType) + sizeof(PrimitiveType)));
                if (r == ClassWithMembersAndTypes || r == ClassWithMembers)
                    description->library = LibraryName(c_.I32());
                meta->description = std::move(description);
                // The pointer is taken before ownership moves into the map. It stays good because
                // the ClassMeta lives on the heap and the move does not relocate it.
                const ClassMeta* m = meta.get();
                metas_[id] = std::move(meta);
                StartClass(id, *m);
                slot.ref = id;
                return;
            }
            case ClassWithId: {
                std::int32_t id = c_.I32();
                note(id);
                // The id of an earlier object whose record spelled out the class. Object 7 with
                // metadata id 3 has the layout declared along with object 3, so neither names nor
                // types are repeated.
                std::int32_t metaId = c_.I32();
                auto it = metas_.find(metaId);
                if (it == metas_.end()) c_.Fail(fmt::format("class metadata {} is not declared", metaId));
                StartClass(id, *it->second);
                slot.ref = id;
                return;
            }
            case BinaryObjectString: {
                std::int32_t id = c_.I32();
                note(id);
                std::string text = c_.String();
                Spend(text.size());
                NewObject(id, StoredObject::Kind::String).text = std::move(text);
                slot.ref = id;
                return;
            }
            // A typed value in a record of its own may be Null or String, so this uses
            // ReadPrimitiveType and not the stricter ReadElementType.
            case MemberPrimitiveTyped: slot.value = ReadPrimitive(c_, ReadPrimitiveType(c_)); return;
            // The target is not looked up, because it may be defined later in the message.
            case MemberReference:
                slot.ref = c_.I32();
                note(*slot.ref);
                return;
            // Leaves the slot as it was made, with neither a reference nor a value, which Describe
            // prints as null.
            case ObjectNull: return;
            case ArraySinglePrimitive: {
                std::int32_t id = c_.I32();
                note(id);
                std::int64_t n = ElementCount(c_.Count("array length"));
                PrimitiveType t = ReadElementType(c_);
                NewObject(id, StoredObject::Kind::Array);
                Push(Frame{id, n, 0, nullptr, true, t});
                slot.ref = id;
                return;
            }
            // Both are read alike: each element is a record, or part of a run of nulls, and
            // strings are not checked to be strings.
            case ArraySingleObject:
            case ArraySingleString: {
                std::int32_t id = c_.I32();
                note(id);
                std::int64_t n = ElementCount(c_.Count("array length"));
                NewObject(id, StoredObject::Kind::Array);
                Push(Frame{id, n, 0, nullptr, false});
                slot.ref = id;
                return;
            }
            case BinaryArray: {
                std::int32_t id = c_.I32();
                note(id);
                std::uint8_t shape = c_.U8();  // 0 single, 1 jagged, 2 rectangular, 3-5 with offsets
                if (shape > 5) c_.Fail(fmt::format("unknown array shape {}", shape));
                std::int32_t rank = c_.Count("array rank");
                if (rank < 1 || rank > 32) c_.Fail("an array rank outside 1 to 32");
                // Multiplies the lengths into one flat count, so 3 by 4 gives 12 elements; the
                // dimensions are not kept. Each product is capped at MaxElements + 1 before the
                // cast to 32 bits: 1000 by 2000 becomes 1048577, which ElementCount refuses,
                // instead of a number that might wrap.
                std::int64_t total = 1;
                for (std::int32_t i = 0; i < rank; ++i)
                    total = ElementCount(static_cast<std::int32_t>(
                        std::min<std::int64_t>(total * c_.Count("array length"), MaxElements + 1)));
                if (shape >= 3)
                    for (std::int32_t i = 0; i < rank; ++i) c_.I32();  // lower bounds
                // The element kind decides what follows: 0 and 7 carry a primitive type, 3 a class
                // name, 4 a class name and a library id, and the others nothing.
                std::uint8_t bt = c_.U8();
                if (bt > 7) c_.Fail(fmt::format("unknown binary type {}", bt));
                PrimitiveType pt = PrimitiveType::Null;
                if (bt == 0 || bt == 7)
                    pt = ReadElementType(c_);
                else if (bt == 3)
                    c_.String();
                else if (bt == 4) {
                    c_.String();
                    c_.I32();
                }
                NewObject(id, StoredObject::Kind::Array);
                // Only kind 0 has bare values. With kind 7 the elements are themselves primitive
                // arrays, so each comes as a record.
                Push(Frame{id, total, 0, nullptr, bt == 0, pt});
                slot.ref = id;
                return;
            }
            case ObjectNullMultiple256:
            case ObjectNullMultiple: c_.Fail("a run of nulls outside an array");
            case SerializedStreamHeader: c_.Fail("a second header record");
            // Run takes the proper end record itself, so one that arrives here stands where a
            // value was due.
            case MessageEnd: c_.Fail("the message ends inside an object");
            default: c_.Fail(fmt::format("unknown record type {}", r));
        }
    }

    Cursor c_;
    Message msg_;
    // Class layouts by the id of the object that declared them. Frames point into these, so
    // entries stay until the reader is gone.
    std::map<std::int32_t, std::unique_ptr<ClassMeta>> metas_;
    // A stack whose last entry is the innermost object still being filled.
    std::vector<Frame> frames_;
    std::int64_t nulls_ = 0;
    std::size_t decoded_ = 0;
};

// ---------------------------------------------------------------- writing

void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    // The cast to unsigned makes the shifts work on the bit pattern, so -1 is written as FF FF FF
    // FF.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// The counterpart of Cursor::Le: the value's bits go out lowest byte first, so a 16-bit 300
// becomes 2C 01. It has the same limit of eight bytes and the same need for a little-endian
// machine.
template <typename T>
void PutLe(std::vector<std::uint8_t>& out, T v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Writes the length seven bits at a time, then the bytes: 300 gives AC 02. The loop runs at least
// once, so an empty string still gets its length byte 0. The text should be valid UTF-8, or
// Cursor::String will refuse it.
void PutString(std::vector<std::uint8_t>& out, std::string_view s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        out.push_back(n ? (b | 0x80) : b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
}

// Converts the value to the kind its declared type calls for, so the width written matches what a
// reader expects: a 32-bit 5 in a Byte member takes one byte. No type tag is written here.
void PutPrimitive(std::vector<std::uint8_t>& out, PrimitiveType t, const Value& v) {
    auto as = [&](ValueKind k) { return ConvertPrimitive(v, k); };
    switch (t) {
        case PrimitiveType::Boolean: out.push_back(as(ValueKind::Bool).As<bool>() ? 1 : 0); return;
        case PrimitiveType::Byte: out.push_back(as(ValueKind::UInt8).As<std::uint8_t>()); return;
        case PrimitiveType::SByte:
            out.push_back(static_cast<std::uint8_t>(as(ValueKind::Int8).As<std::int8_t>()));
            return;
        case PrimitiveType::Int16: PutLe(out, as(ValueKind::Int16).As<std::int16_t>()); return;
        case PrimitiveType::Int32: PutLe(out, as(ValueKind::Int32).As<std::int32_t>()); return;
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: PutLe(out, as(ValueKind::Int64).As<std::int64_t>()); return;
        case PrimitiveType::UInt16: PutLe(out, as(ValueKind::UInt16).As<std::uint16_t>()); return;
        case PrimitiveType::UInt32: PutLe(out, as(ValueKind::UInt32).As<std::uint32_t>()); return;
        case PrimitiveType::UInt64: PutLe(out, as(ValueKind::UInt64).As<std::uint64_t>()); return;
        case PrimitiveType::Single: PutLe(out, as(ValueKind::Float).As<float>()); return;
        case PrimitiveType::Double: PutLe(out, as(ValueKind::Double).As<double>()); return;
        case PrimitiveType::Decimal:
        case PrimitiveType::String: PutString(out, as(ValueKind::String).As<std::string>()); return;
        // One UTF-16 unit goes out as UTF-8, so U+00E9 becomes C3 A9. Half of a surrogate pair has
        // no UTF-8 form and makes the conversion throw.
        case PrimitiveType::Char: {
            std::u16string u(1, as(ValueKind::Char).As<char16_t>());
            std::string s = utf8::utf16to8(u);
            out.insert(out.end(), s.begin(), s.end());
            return;
        }
        case PrimitiveType::Null: return;
    }
}

}  // namespace

// Numbers from 18 up have no entry and give "Unknown". The view refers to a string literal, so it
// never goes stale.
std::string_view RecordName(std::uint8_t type) {
    static constexpr const char* names[] = {"SerializedStreamHeader",
                                            "ClassWithId",
                                            "SystemClassWithMembers",
                                            "ClassWithMembers",
                                            "SystemClassWithMembersAndTypes",
                                            "ClassWithMembersAndTypes",
                                            "BinaryObjectString",
                                            "BinaryArray",
                                            "MemberPrimitiveTyped",
                                            "MemberReference",
                                            "ObjectNull",
                                            "MessageEnd",
                                            "BinaryLibrary",
                                            "ObjectNullMultiple256",
                                            "ObjectNullMultiple",
                                            "ArraySinglePrimitive",
                                            "ArraySingleObject",
                                            "ArraySingleString"};
    return type < std::size(names) ? names[type] : "Unknown";
}

// Searches by name and gives the first match, or null. Stopping at the shorter list keeps an
// object with fewer values than names in range. The pointer leads into members and is lost when
// that list changes.
const Slot* ClassObject::Member(std::string_view memberName) const {
    if (!description) return nullptr;
    const auto& names = description->memberNames;
    for (std::size_t i = 0; i < names.size() && i < members.size(); ++i)
        if (names[i] == memberName) return &members[i];
    return nullptr;
}

// Null when the root is a string or an array, or is not in the table. The pointer is good only
// while this message lives unchanged.
const ClassObject* Message::RootClass() const {
    auto it = objects.find(rootId);
    return it != objects.end() && it->second.kind == StoredObject::Kind::Class ? &it->second.cls : nullptr;
}

// The result holds its own copies, so the bytes may be freed after the call.
Message Read(std::span<const std::uint8_t> bytes) { return Reader(bytes).Run(); }

std::vector<std::uint8_t> WriteClass(std::string_view library, std::string_view className,
                                     const std::vector<PrimitiveMember>& members) {
    std::vector<std::uint8_t> out;
    WriteClass(out, library, className, members);
    return out;
}

void WriteClass(std::vector<std::uint8_t>& out, std::string_view library, std::string_view className,
                const std::vector<PrimitiveMember>& members) {
    // All types are checked before the buffer is cleared, so a refusal here leaves the caller's
    // old contents alone.
    for (auto& m : members)
        if (m.type == PrimitiveType::Null || m.type == PrimitiveType::String)
            throw ArgumentError("a primitive member cannot be of type Null or String", "members");
    out.clear();
    out.push_back(SerializedStreamHeader);
    // Has to equal the object id written after the class record below; otherwise the reader finds
    // no root.
    PutI32(out, 1);   // root object id
    PutI32(out, -1);  // header id
    // Major version 1 and, next, minor version 0: the one pair that Reader::Run accepts.
    PutI32(out, 1);
    PutI32(out, 0);
    // Goes ahead of the class because LibraryName needs the declaration first. Its id 2 is
    // repeated after the member types to tie the class to it.
    out.push_back(BinaryLibrary);
    PutI32(out, 2);
    PutString(out, library);
    out.push_back(ClassWithMembersAndTypes);
    PutI32(out, 1);
    PutString(out, className);
    PutI32(out, static_cast<std::int32_t>(members.size()));
    // The layout wants all names, then all kinds, then all primitive types, hence a separate loop
    // for each instead of one per member.
    for (auto& m : members) PutString(out, m.name);
    for (std::size_t i = 0; i < members.size(); ++i) out.push_back(static_cast<std::uint8_t>(BinaryType::Primitive));
    for (auto& m : members) out.push_back(static_cast<std::uint8_t>(m.type));
    PutI32(out, 2);  // library id
    // Bare values in the order of the names; a reader tells them apart only by the types listed
    // above.
    for (auto& m : members) PutPrimitive(out, m.type, m.value);
    out.push_back(MessageEnd);
}

// Renders the root id, libraries and objects as text; the list of records is left out.
std::string Describe(const Message& m) {
    std::string out = fmt::format("root {}\n", m.rootId);
    for (auto& [id, lib] : m.libraries) out += fmt::format("library {}: {}\n", id, lib);
    auto slot = [](const Slot& s) {
        // The reference is tested first, since a slot that has one holds an empty value and would
        // otherwise print as null.
        if (s.ref) return fmt::format("-> {}", *s.ref);
        if (s.value.IsEmpty()) return std::string("null");
        return fmt::format("{} ({})", s.value.ToString(), KindName(s.value.Kind()));
    };
    for (auto& [id, o] : m.objects) {
        switch (o.kind) {
            case StoredObject::Kind::Class:
                out += fmt::format("object {}: class {}{}\n", id, o.cls.Name(),
                                   o.cls.Library().empty() ? "" : " [" + o.cls.Library() + "]");
                for (std::size_t i = 0; i < o.cls.members.size(); ++i)
                    out += fmt::format("  {} = {}\n", o.cls.MemberNames()[i], slot(o.cls.members[i]));
                break;
            case StoredObject::Kind::String: out += fmt::format("object {}: string \"{}\"\n", id, o.text); break;
            case StoredObject::Kind::Array:
                // States the full length but lists at most 64 elements: an array of 100 prints
                // "array of 100" and then entries 0 to 63.
                out += fmt::format("object {}: array of {}\n", id, o.array.elements.size());
                for (std::size_t i = 0; i < o.array.elements.size() && i < 64; ++i)
                    out += fmt::format("  [{}] = {}\n", i, slot(o.array.elements[i]));
                break;
        }
    }
    return out;
}

}  // namespace engine::nrbf
