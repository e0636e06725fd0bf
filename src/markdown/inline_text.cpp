#include "markdown/inline_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "markdown/ascii_host.h"
#include "markdown/cmark_tree.h"
#include "markdown/linkify.h"
#include "markdown/markdown.h"
#include "markdown/white_space.h"
#include "store/shown_text.h"

namespace orilo::markdown {
namespace {

// Links carry no underline of the toolkit's: its software scene graph draws link underlines
// under other words of a long paragraph. The screen underlines them itself.
constexpr std::string_view kStyledStart =
    "<style>a{color:@link@;text-decoration:none}</style>"
    "<p style=\"margin:0;white-space:pre-wrap\">";
constexpr std::string_view kStyledEnd = "</p>";

// Lists nested deeper than this are indented like this level: each item of a list nested
// thousands deep would otherwise carry kilobytes of blanks, and a short answer would become
// hundreds of megabytes of text.
constexpr std::size_t kDeepestIndent = 16;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_no_case(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(s[i]) != prefix[i])
            return false;
    }
    return true;
}

// Whether a character may stand in a host name, so that "www." after it starts no address.
bool in_host_name(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-';
}

// Where the host of a web address (after "http://" or "https://", or one that starts "www.")
// stands in it, as a browser reads it: without user and port; empty for any other text.
std::string_view host_in(std::string_view address) {
    std::string_view rest;
    if (starts_with_no_case(address, "http://"))
        rest = address.substr(7);
    else if (starts_with_no_case(address, "https://"))
        rest = address.substr(8);
    else if (starts_with_no_case(address, "www."))
        rest = address;
    else
        return {};
    // A browser takes a backslash for a slash in a web address.
    std::string_view host = rest.substr(0, std::min(rest.size(), rest.find_first_of("/?#\\")));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    if (host.starts_with('['))
        return host.substr(0, std::min(host.size(), host.find(']') + 1));
    return host.substr(0, std::min(host.size(), host.find(':')));
}

// The host of a web address, lower-case and without a final dot, for comparing.
std::string host_of(std::string_view address) {
    std::string_view host = host_in(address);
    while (host.ends_with('.'))
        host.remove_suffix(1);
    std::string out(host);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// Where the host of a mail address stands in it: after the last "@", up to the headers.
std::string_view mail_host_in(std::string_view address) {
    if (!starts_with_no_case(address, "mailto:"))
        return {};
    const std::string_view to = address.substr(0, std::min(address.size(), address.find('?')));
    const std::size_t at = to.rfind('@');
    return at == std::string_view::npos ? std::string_view{} : to.substr(at + 1);
}

// A link's target as the text beside the link shows it: a host that is not ASCII in its
// "xn--" form, and every character that acts unseen as a mark, so the target read is the
// target opened.
std::string shown_target(std::string_view url) {
    std::string_view host = host_in(url);
    if (host.empty())
        host = mail_host_in(url);
    std::string target(url);
    if (!host.empty()) {
        const auto start = static_cast<std::size_t>(host.data() - url.data());
        target.replace(start, host.size(), ascii_host(host));
    }
    return text::shown_plain(target);
}

// Whether a link's text names a web address whose host is not the target's.
bool names_other_host(std::string_view link_text, std::string_view url) {
    std::string target;
    bool target_known = false;
    for (std::size_t i = 0; i < link_text.size(); ++i) {
        const std::string_view at = link_text.substr(i);
        const bool scheme =
            starts_with_no_case(at, "http://") || starts_with_no_case(at, "https://");
        const bool www =
            starts_with_no_case(at, "www.") && (i == 0 || !in_host_name(link_text[i - 1]));
        if (!scheme && !www)
            continue;
        const std::size_t end = address_end(link_text, i);
        const std::string host = host_of(link_text.substr(i, end - i));
        if (!host.empty()) {
            if (!target_known) {
                target = host_of(url);
                target_known = true;
            }
            if (host != target)
                return true;
        }
        i = std::max(i, end - 1);
    }
    return false;
}

enum class Tag : std::uint8_t { Italic, Bold, Strike, Code, Link };

std::string_view open_tag(Tag tag) {
    switch (tag) {
        case Tag::Italic:
            return "<i>";
        case Tag::Bold:
            return "<b>";
        case Tag::Strike:
            return "<s>";
        case Tag::Code:
            return "<code>";
        case Tag::Link:
            return "<a href=\"";
    }
    return {};
}

std::string_view close_tag(Tag tag) {
    switch (tag) {
        case Tag::Italic:
            return "</i>";
        case Tag::Bold:
            return "</b>";
        case Tag::Strike:
            return "</s>";
        case Tag::Code:
            return "</code>";
        case Tag::Link:
            return "</a>";
    }
    return {};
}

// The walk writes the plain text and, beside it, what the styled text needs: runs of that
// plain text and the tags around them. The styled text is made only once the plain text's
// trailing white space is known, so both end at the same character, and it links bare web
// addresses only where the plain text has them as running text: never inside code, raw HTML
// or a link, and never by changing a character.
struct Op {
    enum Type : std::uint8_t { Text, Open, Close } type;
    Tag tag = Tag::Italic;
    std::size_t begin = 0;  // Text: range in the plain text; Open: plain position
    std::size_t end = 0;
    const char* href = nullptr;  // Open of a link
    bool linkable = false;       // Text: running text whose bare web addresses become links
};

class Walk {
  public:
    explicit Walk(bool want_styled) : want_styled_(want_styled) {}

    void run(cmark_node* root) {
        cmark_iter* iter = cmark_iter_new(root);
        cmark_event_type event;
        while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
            cmark_node* node = cmark_iter_get_node(iter);
            if (event == CMARK_EVENT_ENTER)
                enter(node);
            else
                exit(node);
        }
        cmark_iter_free(iter);
        plain_.resize(trim_end(plain_).size());
    }

    std::string take_plain() { return std::move(plain_); }

    std::string styled() const {
        std::string out;
        out.reserve(kStyledStart.size() + plain_.size() + plain_.size() / 8 + 16);
        out += kStyledStart;
        const std::size_t limit = plain_.size();
        std::vector<bool> shown;
        for (const Op& op : ops_) {
            switch (op.type) {
                case Op::Text:
                    if (op.begin < limit) {
                        const std::string_view run = std::string_view(plain_).substr(
                            op.begin, std::min(op.end, limit) - op.begin);
                        if (op.linkable)
                            append_linked(out, run);
                        else
                            append_escaped(out, run);
                    }
                    break;
                case Op::Open:
                    shown.push_back(op.begin < limit);
                    if (shown.back()) {
                        out += open_tag(op.tag);
                        if (op.tag == Tag::Link) {
                            append_escaped(out, op.href);
                            out += "\">";
                        }
                    }
                    break;
                case Op::Close:
                    if (shown.back())
                        out += close_tag(op.tag);
                    shown.pop_back();
                    break;
            }
        }
        out += kStyledEnd;
        return out;
    }

  private:
    static void append_escaped(std::string& out, std::string_view s) {
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            std::string_view replacement;
            switch (s[i]) {
                case '&':
                    replacement = "&amp;";
                    break;
                case '<':
                    replacement = "&lt;";
                    break;
                case '>':
                    replacement = "&gt;";
                    break;
                case '"':
                    replacement = "&quot;";
                    break;
                case '\n':
                    replacement = "<br>";
                    break;
                case '\r':
                    replacement = "";
                    break;
                default:
                    continue;
            }
            out.append(s.substr(run, i - run));
            out += replacement;
            run = i + 1;
        }
        out.append(s.substr(run));
    }

    static void append_linked(std::string& out, std::string_view s) {
        std::size_t pos = 0;
        for (AddressRange a = next_linked_address(s, 0); a.start != std::string_view::npos;
             a = next_linked_address(s, pos)) {
            const std::string_view address = s.substr(a.start, a.end - a.start);
            append_escaped(out, s.substr(pos, a.start - pos));
            out += open_tag(Tag::Link);
            append_escaped(out, address);
            out += "\">";
            append_escaped(out, address);
            out += close_tag(Tag::Link);
            pos = a.end;
        }
        append_escaped(out, s.substr(pos));
    }

    // Runs of text that follow each other without a tag between them are one run, so an
    // address that cmark-gfm split into several texts (at "_" or "&", say) is found whole.
    void text(std::string_view s, bool linkable = false) {
        if (s.empty())
            return;
        if (want_styled_) {
            if (!ops_.empty() && ops_.back().type == Op::Text && ops_.back().end == plain_.size() &&
                ops_.back().linkable == linkable)
                ops_.back().end += s.size();
            else
                ops_.push_back({Op::Text, Tag::Italic, plain_.size(), plain_.size() + s.size(),
                                nullptr, linkable});
        }
        plain_ += s;
        at_item_start_ = false;
    }

    void literal(cmark_node* node, bool linkable = false) {
        const char* s = cmark_node_get_literal(node);
        if (s != nullptr)
            text(s, linkable);
    }

    void open(Tag tag, const char* href = nullptr) {
        if (want_styled_)
            ops_.push_back({Op::Open, tag, plain_.size(), 0, href});
    }

    void close(Tag tag) {
        if (want_styled_)
            ops_.push_back({Op::Close, tag});
    }

    bool ends_line() const { return plain_.empty() || plain_.back() == '\n'; }

    // A block inside a list item or quote starts on a line of its own, so a heading or code
    // block does not run into the text before it.
    void start_leaf_block() {
        if (!at_item_start_ && !ends_line())
            text("\n");
    }

    static bool in_tight_item(cmark_node* paragraph) {
        cmark_node* item = cmark_node_parent(paragraph);
        if (item == nullptr || cmark_node_get_type(item) != CMARK_NODE_ITEM)
            return false;
        cmark_node* list = cmark_node_parent(item);
        return list != nullptr && cmark_node_get_list_tight(list) != 0;
    }

    void enter(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_LIST:
                lists_.push_back(cmark_node_get_list_type(node) == CMARK_ORDERED_LIST
                                     ? std::optional<long long>(cmark_node_get_list_start(node))
                                     : std::nullopt);
                break;
            case CMARK_NODE_ITEM: {
                if (!ends_line())
                    text("\n");
                const std::size_t levels = std::min(lists_.size() - 1, kDeepestIndent);
                for (std::size_t i = 0; i < levels; ++i)
                    text("    ");
                if (!lists_.empty() && lists_.back()) {
                    text(std::to_string(*lists_.back()));
                    text(". ");
                    ++*lists_.back();
                } else {
                    text("\u2022 ");
                }
                at_item_start_ = true;
                break;
            }
            case CMARK_NODE_PARAGRAPH:
            case CMARK_NODE_HEADING:
                start_leaf_block();
                break;
            case CMARK_NODE_CODE_BLOCK:
            case CMARK_NODE_HTML_BLOCK:
                start_leaf_block();
                literal(node);
                break;
            case CMARK_NODE_TEXT:
                literal(node, link_shown_.empty());
                break;
            case CMARK_NODE_HTML_INLINE:
                literal(node);
                break;
            case CMARK_NODE_CODE:
                open(Tag::Code);
                literal(node);
                close(Tag::Code);
                break;
            case CMARK_NODE_SOFTBREAK:
                text(" ");
                break;
            case CMARK_NODE_LINEBREAK:
                text("\n");
                break;
            case CMARK_NODE_EMPH:
                open(Tag::Italic);
                break;
            case CMARK_NODE_STRONG:
                open(Tag::Bold);
                break;
            case CMARK_NODE_LINK:
            case CMARK_NODE_IMAGE:
                enter_link(node);
                break;
            default:
                if (is_strikethrough(node))
                    open(Tag::Strike);
                break;
        }
    }

    void exit(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_LIST:
                lists_.pop_back();
                break;
            case CMARK_NODE_PARAGRAPH:
                if (!in_tight_item(node))
                    text("\n");
                break;
            case CMARK_NODE_HEADING:
                text("\n");
                break;
            case CMARK_NODE_EMPH:
                close(Tag::Italic);
                break;
            case CMARK_NODE_STRONG:
                close(Tag::Bold);
                break;
            case CMARK_NODE_LINK:
            case CMARK_NODE_IMAGE:
                exit_link(node);
                break;
            default:
                if (is_strikethrough(node))
                    close(Tag::Strike);
                break;
        }
    }

    // Links nest through images inside links; only the outermost one is shown as a link.
    void enter_link(cmark_node* node) {
        const char* url = cmark_node_get_url(node);
        const bool inside_link =
            std::find(link_shown_.begin(), link_shown_.end(), true) != link_shown_.end();
        const bool shown = !inside_link && url != nullptr && is_web_or_mail_address(url);
        link_shown_.push_back(shown);
        link_starts_.push_back(plain_.size());
        if (shown)
            open(Tag::Link, url);
    }

    // A link whose text names a web address on another host than its own shows where it
    // goes: "text (target)", all of it the link.
    void exit_link(cmark_node* node) {
        if (link_shown_.back()) {
            const std::string_view url = cmark_node_get_url(node);
            if (names_other_host(std::string_view(plain_).substr(link_starts_.back()), url)) {
                text(" (");
                text(shown_target(url));
                text(")");
            }
            close(Tag::Link);
        }
        link_shown_.pop_back();
        link_starts_.pop_back();
    }

    bool want_styled_;
    std::string plain_;
    std::vector<Op> ops_;
    std::vector<std::optional<long long>> lists_;
    std::vector<bool> link_shown_;
    std::vector<std::size_t> link_starts_;  // plain positions of the open links
    bool at_item_start_ = false;
};

}  // namespace

bool is_web_or_mail_address(std::string_view url) {
    return starts_with_no_case(url, "http://") || starts_with_no_case(url, "https://") ||
           starts_with_no_case(url, "mailto:");
}

BlockTexts block_texts(std::string_view text) {
    const Document doc(text, Tables::Off);
    Walk walk(true);
    walk.run(doc.get());
    BlockTexts out;
    out.styled = walk.styled();
    out.plain = walk.take_plain();
    return out;
}

std::string styled_text(std::string_view text) {
    return block_texts(text).styled;
}

std::string_view styled_body(std::string_view styled) {
    if (styled.starts_with(kStyledStart) && styled.ends_with(kStyledEnd))
        return styled.substr(kStyledStart.size(),
                             styled.size() - kStyledStart.size() - kStyledEnd.size());
    return styled;
}

std::string styled_of(std::string_view body, std::string_view more) {
    std::string out;
    out.reserve(kStyledStart.size() + body.size() + more.size() + kStyledEnd.size());
    out += kStyledStart;
    out += body;
    out += more;
    out += kStyledEnd;
    return out;
}

bool settled(std::string_view body) {
    constexpr std::string_view kCodeEnd = "</code>";
    for (std::size_t i = 0; i < body.size(); ++i) {
        switch (body[i]) {
            case '<': {
                // Our own tags; a code span's text is what it is.
                const bool code = body.substr(i).starts_with("<code>");
                const std::size_t end = code ? body.find(kCodeEnd, i) : body.find('>', i);
                if (end == std::string_view::npos)
                    return false;
                i = code ? end + kCodeEnd.size() - 1 : end;
                break;
            }
            case '&':
                // Only a quotation mark is safe among the escaped characters: a "<" or a "&"
                // in the text may have started markup or an entity.
                if (!body.substr(i).starts_with("&quot;"))
                    return false;
                i += 5;
                break;
            case '*':
            case '_':
            case '~':
            case '`':
            case '[':
            case ']':
            case '\\':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::string markdown_plain_text(std::string_view text) {
    const Document doc(text, Tables::Off);
    Walk walk(false);
    walk.run(doc.get());
    return walk.take_plain();
}

}  // namespace orilo::markdown
