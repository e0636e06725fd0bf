#pragma once

// The strict reader behind our own files. It walks nlohmann's SAX events straight into the
// records, without a document tree, so unknown members of any size or depth are skipped
// without being kept. Everything nlohmann lets through by default and our files refuse
// (duplicate keys, a byte-order mark, numbers converted between kinds) is refused here.
//
// A record R is read through Schema<R>::fields, its fields in declaration order; values of
// other types through Reader<T>.

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runtime/result.h"

namespace orilo::strict {

struct ReadError {
    std::string message;
};

// What the parser found where a value stands, for values that are not objects or arrays.
struct Scalar {
    enum class Kind { Null, Bool, Signed, Unsigned, Float, String };
    Kind kind = Kind::Null;
    bool flag = false;
    std::int64_t signed_value = 0;  // a number written with a minus sign
    std::uint64_t unsigned_value = 0;
    std::string* text = nullptr;  // may be moved from
};

// Where failures are collected; the first one wins.
struct Context {
    std::string error;
    bool fail(std::string message) {
        if (error.empty())
            error = std::move(message);
        return false;
    }
};

class Frame;

// What to do with a value that opens an object or an array.
struct Opened {
    enum class What { Fail, Skip, Push };
    What what = What::Fail;
    std::unique_ptr<Frame> frame;

    static Opened failed() { return {}; }
    static Opened skipped() { return {What::Skip, nullptr}; }
    static Opened push(std::unique_ptr<Frame> f) { return {What::Push, std::move(f)}; }
};

// One open object or array.
class Frame {
  public:
    virtual ~Frame() = default;
    virtual bool key(std::string& key, Context& c) = 0;
    // The next member value or element is a scalar.
    virtual bool scalar(Scalar& v, Context& c) = 0;
    // The next member value or element opens an object (true) or an array.
    virtual Opened open(bool object, Context& c) = 0;
    // The frame's own object or array ends.
    virtual bool close(Context& c) = 0;
};

// Parses bytes as exactly one JSON value into the root frame's value.
bool parse(std::string_view bytes, Frame& root, Context& c);

// ---- scalar conversions -------------------------------------------------------------------

bool to_text(Scalar& v, std::string& out, Context& c);
bool to_flag(const Scalar& v, bool& out, Context& c);
bool to_u64(const Scalar& v, std::uint64_t& out, Context& c);
bool to_u32(const Scalar& v, std::uint32_t& out, Context& c);
bool to_i32(const Scalar& v, std::int32_t& out, Context& c);
// Index of s in names, or -1.
int find_name(std::string_view s, const std::string_view* names, std::size_t count);

// ---- readers by type ----------------------------------------------------------------------

template <typename T>
struct Reader;

template <typename T>
struct Schema;

// Enumerations: EnumInfo<E>::names and whether {"name": {}} counts like {"name": null}.
template <typename E>
struct EnumInfo;

template <>
struct Reader<std::string> {
    static bool scalar(std::string& out, Scalar& v, Context& c) { return to_text(v, out, c); }
    static Opened open(std::string&, bool, Context& c) {
        c.fail("expected a string");
        return Opened::failed();
    }
};

template <>
struct Reader<std::optional<std::string>> {
    static bool scalar(std::optional<std::string>& out, Scalar& v, Context& c) {
        if (v.kind == Scalar::Kind::Null) {
            out.reset();
            return true;
        }
        return to_text(v, out.emplace(), c);
    }
    static Opened open(std::optional<std::string>&, bool, Context& c) {
        c.fail("expected a string or null");
        return Opened::failed();
    }
};

template <>
struct Reader<bool> {
    static bool scalar(bool& out, Scalar& v, Context& c) { return to_flag(v, out, c); }
    static Opened open(bool&, bool, Context& c) {
        c.fail("expected true or false");
        return Opened::failed();
    }
};

template <>
struct Reader<std::uint64_t> {
    static bool scalar(std::uint64_t& out, Scalar& v, Context& c) { return to_u64(v, out, c); }
    static Opened open(std::uint64_t&, bool, Context& c) {
        c.fail("expected an integer");
        return Opened::failed();
    }
};

template <>
struct Reader<std::uint32_t> {
    static bool scalar(std::uint32_t& out, Scalar& v, Context& c) { return to_u32(v, out, c); }
    static Opened open(std::uint32_t&, bool, Context& c) {
        c.fail("expected an integer");
        return Opened::failed();
    }
};

template <>
struct Reader<std::int32_t> {
    static bool scalar(std::int32_t& out, Scalar& v, Context& c) { return to_i32(v, out, c); }
    static Opened open(std::int32_t&, bool, Context& c) {
        c.fail("expected an integer");
        return Opened::failed();
    }
};

template <typename E>
bool enum_from_text(std::string_view s, E& out, Context& c) {
    constexpr auto& names = EnumInfo<E>::names;
    const int i = find_name(s, names.data(), names.size());
    if (i < 0)
        return c.fail("unknown value \"" + std::string(s) + "\"");
    out = static_cast<E>(i);
    return true;
}

// An object that must be empty: the value in {"name": {}}.
class EmptyObjectFrame final : public Frame {
  public:
    bool key(std::string&, Context& c) override { return c.fail("expected an empty object"); }
    bool scalar(Scalar&, Context& c) override { return c.fail("expected an empty object"); }
    Opened open(bool, Context& c) override {
        c.fail("expected an empty object");
        return Opened::failed();
    }
    bool close(Context&) override { return true; }
};

// An enumeration written as an object with one member named after the value.
template <typename E>
class EnumObjectFrame final : public Frame {
  public:
    explicit EnumObjectFrame(E& out) : out_(out) {}
    bool key(std::string& k, Context& c) override {
        if (members_++ > 0)
            return c.fail("an enumeration object holds one member");
        return enum_from_text(k, out_, c);
    }
    bool scalar(Scalar& v, Context& c) override {
        if (v.kind != Scalar::Kind::Null)
            return c.fail("expected null in an enumeration object");
        return true;
    }
    Opened open(bool object, Context& c) override {
        if (object && EnumInfo<E>::empty_object_allowed) {
            return Opened::push(std::make_unique<EmptyObjectFrame>());
        }
        c.fail("expected null in an enumeration object");
        return Opened::failed();
    }
    bool close(Context& c) override {
        if (members_ != 1)
            return c.fail("an enumeration object holds one member");
        return true;
    }

  private:
    E& out_;
    int members_ = 0;
};

template <typename E>
requires std::is_enum_v<E>
struct Reader<E> {
    static bool scalar(E& out, Scalar& v, Context& c) {
        if (v.kind != Scalar::Kind::String)
            return c.fail("expected an enumeration string");
        return enum_from_text(*v.text, out, c);
    }
    static Opened open(E& out, bool object, Context& c) {
        if (!object) {
            c.fail("expected an enumeration string");
            return Opened::failed();
        }
        return Opened::push(std::make_unique<EnumObjectFrame<E>>(out));
    }
};

// ---- records ------------------------------------------------------------------------------

template <typename R>
struct Field {
    std::string_view name;
    bool required;  // a missing member fails the read; otherwise it keeps the default
    bool (*scalar)(R&, Scalar&, Context&);
    Opened (*open)(R&, bool, Context&);
};

template <auto Member>
struct MemberOf;
template <typename R, typename T, T R::*Member>
struct MemberOf<Member> {
    using Record = R;
    using Type = T;
};

inline constexpr bool kRequired = true;

template <auto Member>
constexpr Field<typename MemberOf<Member>::Record> field(std::string_view name,
                                                         bool required = false) {
    using R = typename MemberOf<Member>::Record;
    using T = typename MemberOf<Member>::Type;
    return {name, required,
            [](R& r, Scalar& v, Context& c) { return Reader<T>::scalar(r.*Member, v, c); },
            [](R& r, bool object, Context& c) { return Reader<T>::open(r.*Member, object, c); }};
}

// A record in its object form (members by name, any order) or its array form (field values
// in declaration order, missing ones at the end taking their defaults).
template <typename R>
class RecordFrame final : public Frame {
    static constexpr auto& fields = Schema<R>::fields;
    static constexpr std::size_t kCount = fields.size();
    static constexpr int kSkip = -1;
    static constexpr int kNone = -2;

  public:
    RecordFrame(R& out, bool object) : out_(out), object_(object) {}

    bool key(std::string& k, Context& c) override {
        for (std::size_t i = 0; i < kCount; ++i) {
            if (fields[i].name == k) {
                if (seen_[i])
                    return c.fail("duplicate key \"" + k + "\"");
                seen_[i] = true;
                current_ = static_cast<int>(i);
                return true;
            }
        }
        if (!unknown_)
            unknown_ = std::make_unique<std::unordered_set<std::string>>();
        if (!unknown_->insert(k).second)
            return c.fail("duplicate key \"" + k + "\"");
        current_ = kSkip;
        return true;
    }

    bool scalar(Scalar& v, Context& c) override {
        const int f = next(c);
        if (f == kSkip)
            return true;
        if (f == kNone)
            return false;
        return fields[static_cast<std::size_t>(f)].scalar(out_, v, c);
    }

    Opened open(bool object, Context& c) override {
        const int f = next(c);
        if (f == kSkip)
            return Opened::skipped();
        if (f == kNone)
            return Opened::failed();
        return fields[static_cast<std::size_t>(f)].open(out_, object, c);
    }

    bool close(Context& c) override {
        for (std::size_t i = 0; i < kCount; ++i) {
            const bool present = object_ ? bool(seen_[i]) : i < elements_;
            if (fields[i].required && !present) {
                return c.fail("missing \"" + std::string(fields[i].name) + "\"");
            }
        }
        return true;
    }

  private:
    // The field that the coming value belongs to.
    int next(Context& c) {
        if (object_) {
            const int f = current_;
            current_ = kNone;
            return f;
        }
        if (elements_ >= kCount) {
            c.fail("too many elements for a record");
            return kNone;
        }
        return static_cast<int>(elements_++);
    }

    R& out_;
    bool object_;
    std::bitset<kCount> seen_;
    std::size_t elements_ = 0;
    int current_ = kNone;
    std::unique_ptr<std::unordered_set<std::string>> unknown_;
};

template <typename R>
requires requires {
    Schema<R>::fields;
}
struct Reader<R> {
    static bool scalar(R&, Scalar&, Context& c) { return c.fail("expected an object or array"); }
    static Opened open(R& out, bool object, Context&) {
        return Opened::push(std::make_unique<RecordFrame<R>>(out, object));
    }
};

template <typename R>
struct Reader<std::optional<R>> {
    static bool scalar(std::optional<R>& out, Scalar& v, Context& c) {
        if (v.kind != Scalar::Kind::Null)
            return c.fail("expected an object, an array or null");
        out.reset();
        return true;
    }
    static Opened open(std::optional<R>& out, bool object, Context& c) {
        return Reader<R>::open(out.emplace(), object, c);
    }
};

// ---- lists --------------------------------------------------------------------------------

template <typename T>
class ListFrame final : public Frame {
  public:
    explicit ListFrame(std::vector<T>& out) : out_(out) {}
    bool key(std::string&, Context& c) override { return c.fail("unexpected key in an array"); }
    bool scalar(Scalar& v, Context& c) override {
        return Reader<T>::scalar(out_.emplace_back(), v, c);
    }
    Opened open(bool object, Context& c) override {
        return Reader<T>::open(out_.emplace_back(), object, c);
    }
    bool close(Context&) override { return true; }

  private:
    std::vector<T>& out_;
};

template <typename T>
struct Reader<std::vector<T>> {
    static bool scalar(std::vector<T>&, Scalar&, Context& c) { return c.fail("expected an array"); }
    static Opened open(std::vector<T>& out, bool object, Context& c) {
        if (object) {
            c.fail("expected an array");
            return Opened::failed();
        }
        out.clear();
        return Opened::push(std::make_unique<ListFrame<T>>(out));
    }
};

// ---- the whole file -----------------------------------------------------------------------

// The top of the file: a single value of type T.
template <typename T>
class RootFrame final : public Frame {
  public:
    explicit RootFrame(T& out) : out_(out) {}
    bool key(std::string&, Context& c) override { return c.fail("unexpected key"); }
    bool scalar(Scalar& v, Context& c) override { return Reader<T>::scalar(out_, v, c); }
    Opened open(bool object, Context& c) override { return Reader<T>::open(out_, object, c); }
    bool close(Context&) override { return true; }

  private:
    T& out_;
};

template <typename T>
Result<T, ReadError> read(std::string_view bytes) {
    T value{};
    RootFrame<T> root(value);
    Context c;
    if (!parse(bytes, root, c))
        return fail(ReadError{c.error.empty() ? "unreadable" : c.error});
    return value;
}

}  // namespace orilo::strict
