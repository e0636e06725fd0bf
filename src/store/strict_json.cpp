/*
 * Turns the events of nlohmann's SAX parser into calls on a stack of frames, so that bytes are
 * read straight into the caller's value. parse refuses some input up front, then runs a Handler
 * that passes events to the innermost open frame or, inside a skipped value, only counts the
 * nesting. A frame or conversion that refuses its input leaves a message in the shared Context and
 * returns false, which ends the parse. The to_ functions check one scalar each and write their
 * output only on success.
 */
#include "store/strict_json.h"

#include <nlohmann/json.hpp>

namespace orilo::strict {
namespace {

// Feeds nlohmann's SAX events to the stack of open frames.
class Handler {
  public:
    // The root stays at the bottom of the stack and belongs to the caller, so the destructor
    // starts at index 1.
    Handler(Frame& root, Context& c) : context_(c) { stack_.push_back(&root); }
    ~Handler() {
        // Frames above the root are owned here.
        for (std::size_t i = 1; i < stack_.size(); ++i)
            delete stack_[i];
    }
    // A copy would hold the same raw frame pointers and delete them a second time.
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    bool null() { return scalar(Scalar{}); }
    bool boolean(bool b) {
        Scalar v;
        v.kind = Scalar::Kind::Bool;
        v.flag = b;
        return scalar(v);
    }
    bool number_integer(std::int64_t n) {
        Scalar v;
        v.kind = Scalar::Kind::Signed;
        v.signed_value = n;
        return scalar(v);
    }
    bool number_unsigned(std::uint64_t n) {
        Scalar v;
        v.kind = Scalar::Kind::Unsigned;
        v.unsigned_value = n;
        return scalar(v);
    }
    // The value is dropped because no conversion below accepts a Float. An integer too large for
    // 64 bits also arrives here, so 18446744073709551616 is refused like 1.5.
    bool number_float(double, const std::string&) {
        Scalar v;
        v.kind = Scalar::Kind::Float;
        return scalar(v);
    }
    bool string(std::string& s) {
        Scalar v;
        v.kind = Scalar::Kind::String;
        v.text = &s;
        return scalar(v);
    }
    bool binary(nlohmann::json::binary_t&) { return context_.fail("unexpected binary value"); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        // Keys inside a skipped value are not checked, so duplicates there pass.
        if (skip_depth_ > 0)
            return true;
        return stack_.back()->key(k, context_);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return context_.fail(e.what());
    }

  private:
    bool scalar(Scalar v) {
        if (skip_depth_ > 0)
            return true;
        return stack_.back()->scalar(v, context_);
    }
    // For an unknown member holding {"a": [1]} the depth is 1 at the brace, 2 at the bracket, then
    // falls back to 0, and the frame that skipped it gets the next event.
    bool open(bool object) {
        if (skip_depth_ > 0) {
            ++skip_depth_;
            return true;
        }
        Opened o = stack_.back()->open(object, context_);
        switch (o.what) {
            case Opened::What::Skip:
                skip_depth_ = 1;
                return true;
            case Opened::What::Push:
                // The stack owns the frame from here until close or the destructor deletes it.
                stack_.push_back(o.frame.release());
                return true;
            case Opened::What::Fail:
                break;
        }
        return false;
    }
    bool close() {
        if (skip_depth_ > 0) {
            --skip_depth_;
            return true;
        }
        Frame* top = stack_.back();
        // The frame can still refuse at its end, for example over a missing required member. It is
        // removed either way, so the destructor cannot delete it again.
        const bool ok = top->close(context_);
        stack_.pop_back();
        delete top;
        return ok;
    }

    Context& context_;
    std::vector<Frame*> stack_;
    std::size_t skip_depth_ = 0;
};

}  // namespace

bool parse(std::string_view bytes, Frame& root, Context& c) {
    // nlohmann skips a byte-order mark; our files must not have one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return c.fail("byte-order mark");
    // nlohmann ends the input at a NUL and ignores what follows; no JSON text holds one.
    if (bytes.find('\0') != std::string_view::npos)
        return c.fail("NUL byte");
    Handler handler(root, c);
    // Strict mode refuses anything but white space after the value.
    const bool ok = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &handler,
                                              nlohmann::json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/false);
    if (!ok && c.error.empty())
        c.fail("malformed JSON");
    return ok && c.error.empty();
}

bool to_text(Scalar& v, std::string& out, Context& c) {
    if (v.kind != Scalar::Kind::String)
        return c.fail("expected a string");
    // Moves out of the parser's string, so v.text must not be read again.
    out = std::move(*v.text);
    return true;
}

bool to_flag(const Scalar& v, bool& out, Context& c) {
    if (v.kind != Scalar::Kind::Bool)
        return c.fail("expected true or false");
    out = v.flag;
    return true;
}

bool to_u64(const Scalar& v, std::uint64_t& out, Context& c) {
    if (v.kind == Scalar::Kind::Unsigned) {
        out = v.unsigned_value;
        return true;
    }
    // "-0" comes as a signed zero.
    if (v.kind == Scalar::Kind::Signed && v.signed_value >= 0) {
        out = static_cast<std::uint64_t>(v.signed_value);
        return true;
    }
    if (v.kind == Scalar::Kind::Signed)
        return c.fail("negative number");
    return c.fail("expected an integer");
}

bool to_u32(const Scalar& v, std::uint32_t& out, Context& c) {
    std::uint64_t wide = 0;
    if (!to_u64(v, wide, c))
        return false;
    if (wide > std::numeric_limits<std::uint32_t>::max())
        return c.fail("number out of range");
    out = static_cast<std::uint32_t>(wide);
    return true;
}

bool to_i32(const Scalar& v, std::int32_t& out, Context& c) {
    std::int64_t wide = 0;
    if (v.kind == Scalar::Kind::Signed) {
        wide = v.signed_value;
    } else if (v.kind == Scalar::Kind::Unsigned) {
        // Checked before the cast: 18446744073709551615 would become -1 and pass the range test
        // below.
        if (v.unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return c.fail("number out of range");
        wide = static_cast<std::int64_t>(v.unsigned_value);
    } else {
        return c.fail("expected an integer");
    }
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return c.fail("number out of range");
    out = static_cast<std::int32_t>(wide);
    return true;
}

// enum_from_text casts the index to the enumeration, so names must stand in the order of its
// values.
int find_name(std::string_view s, const std::string_view* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == s)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace orilo::strict
