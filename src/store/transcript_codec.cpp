#include <nlohmann/json.hpp>

#include "store/json_codec.h"
#include "store/strict_json.h"

namespace orilo::strict {

template <>
struct EnumInfo<ToolStatus> {
    static constexpr auto& names = kToolStatusNames;
    static constexpr bool empty_object_allowed = true;
};
template <>
struct EnumInfo<ApprovalState> {
    static constexpr auto& names = kApprovalStateNames;
    static constexpr bool empty_object_allowed = true;
};
template <>
struct EnumInfo<NoticeLevel> {
    static constexpr auto& names = kNoticeLevelNames;
    static constexpr bool empty_object_allowed = true;
};

namespace {

// An item's kind is only known once its object ends ("kind" may come last), so an item's
// values are first collected as raw values and converted when the variant is known.
struct Raw {
    enum class Kind { Null, Bool, Signed, Unsigned, Float, String, EnumObject, Other };
    Kind kind = Kind::Other;
    std::string text;  // a string, or the member name of {"name": null} / {"name": {}}
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;

    void set(Scalar& v) {
        signed_value = v.signed_value;
        unsigned_value = v.unsigned_value;
        switch (v.kind) {
            case Scalar::Kind::Null:
                kind = Kind::Null;
                break;
            case Scalar::Kind::Bool:
                kind = Kind::Bool;
                break;
            case Scalar::Kind::Signed:
                kind = Kind::Signed;
                break;
            case Scalar::Kind::Unsigned:
                kind = Kind::Unsigned;
                break;
            case Scalar::Kind::Float:
                kind = Kind::Float;
                break;
            case Scalar::Kind::String:
                kind = Kind::String;
                text = std::move(*v.text);
                break;
        }
    }

    Scalar as_scalar() {
        Scalar s;
        s.signed_value = signed_value;
        s.unsigned_value = unsigned_value;
        s.text = &text;
        switch (kind) {
            case Kind::Null:
                s.kind = Scalar::Kind::Null;
                break;
            case Kind::Bool:
                s.kind = Scalar::Kind::Bool;
                break;
            case Kind::Signed:
                s.kind = Scalar::Kind::Signed;
                break;
            case Kind::Unsigned:
                s.kind = Scalar::Kind::Unsigned;
                break;
            case Kind::Float:
                s.kind = Scalar::Kind::Float;
                break;
            default:
                s.kind = Scalar::Kind::String;
                break;
        }
        return s;
    }
};

bool is_plain(Raw::Kind k) {
    return k != Raw::Kind::EnumObject && k != Raw::Kind::Other;
}

bool raw_null(const Raw& r, Context& c) {
    if (r.kind == Raw::Kind::Null)
        return c.fail("null in an item");
    return true;
}

bool raw_text(Raw& r, std::string& out, Context& c) {
    if (!raw_null(r, c))
        return false;
    if (!is_plain(r.kind))
        return c.fail("expected a string");
    Scalar s = r.as_scalar();
    return to_text(s, out, c);
}

bool raw_time(Raw& r, std::uint64_t& out, Context& c) {
    if (!raw_null(r, c))
        return false;
    if (!is_plain(r.kind))
        return c.fail("expected an integer");
    return to_u64(r.as_scalar(), out, c);
}

template <typename E>
bool raw_enum(Raw& r, E& out, Context& c) {
    if (!raw_null(r, c))
        return false;
    if (r.kind != Raw::Kind::String && r.kind != Raw::Kind::EnumObject)
        return c.fail("expected an enumeration string");
    return enum_from_text(r.text, out, c);
}

// The value of a member that may be an enumeration object: records {"name": null} and
// {"name": {}} as Raw::Kind::EnumObject and anything else as Other, never failing, since
// the member may turn out to be no field of the item's kind.
class RawObjectFrame final : public Frame {
  public:
    explicit RawObjectFrame(Raw& out) : out_(out) { out_.kind = Raw::Kind::Other; }
    bool key(std::string& k, Context&) override {
        if (members_++ == 0)
            out_.text = std::move(k);
        value_ok_ = false;
        return true;
    }
    bool scalar(Scalar& v, Context&) override {
        value_ok_ = v.kind == Scalar::Kind::Null;
        return true;
    }
    Opened open(bool object, Context&) override {
        if (!object)
            return Opened::skipped();
        return Opened::push(std::make_unique<EmptyCheck>(value_ok_));
    }
    bool close(Context&) override {
        if (members_ == 1 && value_ok_)
            out_.kind = Raw::Kind::EnumObject;
        return true;
    }

  private:
    class EmptyCheck final : public Frame {
      public:
        explicit EmptyCheck(bool& empty) : empty_(empty) { empty_ = true; }
        bool key(std::string&, Context&) override {
            empty_ = false;
            return true;
        }
        bool scalar(Scalar&, Context&) override { return true; }
        Opened open(bool, Context&) override { return Opened::skipped(); }
        bool close(Context&) override { return true; }

      private:
        bool& empty_;
    };

    Raw& out_;
    int members_ = 0;
    bool value_ok_ = false;
};

Opened open_raw(Raw& r, bool object) {
    if (!object) {
        r.kind = Raw::Kind::Other;
        return Opened::skipped();
    }
    return Opened::push(std::make_unique<RawObjectFrame>(r));
}

// Member names of all variants; "kind" first.
constexpr std::array<std::string_view, 11> kItemKeys{"kind",   "text",   "at",     "call_id",
                                                     "tool",   "target", "status", "output",
                                                     "detail", "state",  "level"};

// Builds the variant named by kind from its fields. get(position, name) gives the raw value
// of a field, or nullptr when it is missing.
template <typename Get>
bool build_item(int kind, Item& out, Get get, Context& c) {
    auto text = [&](std::size_t pos, std::string_view name, std::string& field) {
        Raw* r = get(pos, name);
        if (!r)
            return c.fail("missing \"" + std::string(name) + "\"");
        return raw_text(*r, field, c);
    };
    auto optional_text = [&](std::size_t pos, std::string_view name, std::string& field) {
        Raw* r = get(pos, name);
        return !r || raw_text(*r, field, c);
    };
    auto time = [&](std::size_t pos, std::uint64_t& field) {
        Raw* r = get(pos, "at");
        return !r || raw_time(*r, field, c);
    };
    auto enumeration = [&](std::size_t pos, std::string_view name, auto& field) {
        Raw* r = get(pos, name);
        if (!r)
            return c.fail("missing \"" + std::string(name) + "\"");
        return raw_enum(*r, field, c);
    };
    switch (kind) {
        case 0: {
            Item::User v;
            if (!text(0, "text", v.text) || !time(1, v.at))
                return false;
            out = std::move(v);
            return true;
        }
        case 1: {
            Item::Assistant v;
            if (!text(0, "text", v.text) || !time(1, v.at))
                return false;
            out = std::move(v);
            return true;
        }
        case 2: {
            Item::Thinking v;
            if (!text(0, "text", v.text))
                return false;
            out = std::move(v);
            return true;
        }
        case 3: {
            Item::Tool v;
            if (!text(0, "call_id", v.call_id) || !text(1, "tool", v.tool) ||
                !text(2, "target", v.target) || !enumeration(3, "status", v.status) ||
                !optional_text(4, "output", v.output) || !optional_text(5, "detail", v.detail))
                return false;
            out = std::move(v);
            return true;
        }
        case 4: {
            Item::Approval v;
            if (!text(0, "call_id", v.call_id) || !text(1, "tool", v.tool) ||
                !text(2, "target", v.target) || !text(3, "detail", v.detail) ||
                !enumeration(4, "state", v.state))
                return false;
            out = std::move(v);
            return true;
        }
        case 5: {
            Item::Notice v;
            if (!text(0, "text", v.text) || !enumeration(1, "level", v.level))
                return false;
            out = std::move(v);
            return true;
        }
    }
    return c.fail("unknown kind");
}

constexpr std::array<std::size_t, 6> kFieldCounts{2, 2, 1, 6, 5, 2};

// The field names of each variant, for telling a duplicate field from a duplicate unknown member.
bool is_field_of(int kind, std::string_view key) {
    static constexpr std::array<std::array<std::string_view, 6>, 6> names{{
        {"text", "at"},
        {"text", "at"},
        {"text"},
        {"call_id", "tool", "target", "status", "output", "detail"},
        {"call_id", "tool", "target", "detail", "state"},
        {"text", "level"},
    }};
    for (std::string_view n : names[static_cast<std::size_t>(kind)]) {
        if (!n.empty() && n == key)
            return true;
    }
    return false;
}

class ItemObjectFrame final : public Frame {
  public:
    explicit ItemObjectFrame(Item& out) : out_(out) {}

    bool key(std::string& k, Context& c) override {
        const int i = find_name(k, kItemKeys.data(), kItemKeys.size());
        current_ = i;
        if (i < 0)
            return true;
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.present) {
            if (i == 0)
                return c.fail("duplicate key \"kind\"");
            s.duplicated = true;
        }
        s.present = true;
        return true;
    }
    bool scalar(Scalar& v, Context&) override {
        const int i = take();
        if (i >= 0)
            slots_[static_cast<std::size_t>(i)].raw.set(v);
        return true;
    }
    Opened open(bool object, Context&) override {
        const int i = take();
        if (i < 0)
            return Opened::skipped();
        return open_raw(slots_[static_cast<std::size_t>(i)].raw, object);
    }
    bool close(Context& c) override {
        Slot& kind_slot = slots_[0];
        if (!kind_slot.present)
            return c.fail("missing \"kind\"");
        if (kind_slot.raw.kind != Raw::Kind::String)
            return c.fail("\"kind\" is not a string");
        const int kind =
            find_name(kind_slot.raw.text, kItemKindNames.data(), kItemKindNames.size());
        if (kind < 0)
            return c.fail("unknown kind \"" + kind_slot.raw.text + "\"");
        for (std::size_t i = 1; i < slots_.size(); ++i) {
            if (slots_[i].duplicated && is_field_of(kind, kItemKeys[i]))
                return c.fail("duplicate key \"" + std::string(kItemKeys[i]) + "\"");
        }
        return build_item(
            kind, out_,
            [this](std::size_t, std::string_view name) -> Raw* {
                Slot& s = slots_[static_cast<std::size_t>(
                    find_name(name, kItemKeys.data(), kItemKeys.size()))];
                return s.present ? &s.raw : nullptr;
            },
            c);
    }

  private:
    struct Slot {
        bool present = false;
        bool duplicated = false;
        Raw raw;
    };
    int take() {
        const int i = current_;
        current_ = -1;
        return i;
    }

    Item& out_;
    std::array<Slot, kItemKeys.size()> slots_;
    int current_ = -1;
};

// [kind, field values in declaration order...]
class ItemArrayFrame final : public Frame {
  public:
    explicit ItemArrayFrame(Item& out) : out_(out) {}

    bool key(std::string&, Context& c) override { return c.fail("unexpected key in an array"); }
    bool scalar(Scalar& v, Context& c) override {
        if (kind_ < 0) {
            if (v.kind != Scalar::Kind::String)
                return c.fail("\"kind\" is not a string");
            kind_ = find_name(*v.text, kItemKindNames.data(), kItemKindNames.size());
            if (kind_ < 0)
                return c.fail("unknown kind \"" + *v.text + "\"");
            return true;
        }
        Raw* r = next(c);
        if (!r)
            return false;
        r->set(v);
        return true;
    }
    Opened open(bool object, Context& c) override {
        if (kind_ < 0) {
            c.fail("\"kind\" is not a string");
            return Opened::failed();
        }
        Raw* r = next(c);
        if (!r)
            return Opened::failed();
        return open_raw(*r, object);
    }
    bool close(Context& c) override {
        if (kind_ < 0)
            return c.fail("missing \"kind\"");
        return build_item(
            kind_, out_,
            [this](std::size_t pos, std::string_view) -> Raw* {
                return pos < count_ ? &values_[pos] : nullptr;
            },
            c);
    }

  private:
    Raw* next(Context& c) {
        if (count_ >= kFieldCounts[static_cast<std::size_t>(kind_)]) {
            c.fail("too many elements for an item");
            return nullptr;
        }
        return &values_[count_++];
    }

    Item& out_;
    int kind_ = -1;
    std::array<Raw, 6> values_;
    std::size_t count_ = 0;
};

}  // namespace

template <>
struct Reader<Item> {
    static bool scalar(Item&, Scalar&, Context& c) { return c.fail("expected an item"); }
    static Opened open(Item& out, bool object, Context&) {
        if (object)
            return Opened::push(std::make_unique<ItemObjectFrame>(out));
        return Opened::push(std::make_unique<ItemArrayFrame>(out));
    }
};

template <>
struct Schema<Transcript> {
    static constexpr std::array fields{field<&Transcript::items>("items")};
};

}  // namespace orilo::strict

namespace orilo {
namespace {

using Json = nlohmann::ordered_json;

Json to_json(const Item& item) {
    Json j = Json::object();
    j["kind"] = item.kind();
    std::visit(
        [&j](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Item::User> || std::is_same_v<T, Item::Assistant>) {
                j["text"] = v.text;
                if (v.at != 0)
                    j["at"] = v.at;
            } else if constexpr (std::is_same_v<T, Item::Thinking>) {
                j["text"] = v.text;
            } else if constexpr (std::is_same_v<T, Item::Tool>) {
                j["call_id"] = v.call_id;
                j["tool"] = v.tool;
                j["target"] = v.target;
                j["status"] = to_string(v.status);
                j["output"] = v.output;
                j["detail"] = v.detail;
            } else if constexpr (std::is_same_v<T, Item::Approval>) {
                j["call_id"] = v.call_id;
                j["tool"] = v.tool;
                j["target"] = v.target;
                j["detail"] = v.detail;
                j["state"] = to_string(v.state);
            } else {
                j["text"] = v.text;
                j["level"] = to_string(v.level);
            }
        },
        item.value);
    return j;
}

}  // namespace

std::string encode_transcript(const Transcript& transcript) {
    Json j = Json::object();
    Json& items = j["items"] = Json::array();
    for (const Item& item : transcript.items)
        items.push_back(to_json(item));
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

Result<Transcript, ReadError> decode_transcript(std::string_view bytes) {
    auto r = strict::read<Transcript>(bytes);
    if (!r)
        return fail(ReadError{r.error().message});
    return std::move(r).value();
}

}  // namespace orilo
