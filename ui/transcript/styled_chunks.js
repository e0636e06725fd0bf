.pragma library

// A long running text is shown as pieces, each its own text item, cut where a line starts,
// so a growing text lays out only its last piece again. A piece's styled text is the core's
// start (style element and paragraph tag), the tags still open at its start, its part of the
// body, and the tags still open at its end closed again.

// The last piece is cut once it holds more than this many characters.
var piece_chars = 1500;

// The styled text's start (up to its paragraph tag) and its body, without the closing tag.
function parts(styled) {
    const paragraph = styled.indexOf("<p");
    const start_end = paragraph < 0 ? -1 : styled.indexOf(">", paragraph);
    if (start_end < 0)
        return {
            "start": "",
            "body": styled
        };
    const body_end = styled.endsWith("</p>") ? styled.length - 4 : styled.length;
    return {
        "start": styled.substring(0, start_end + 1),
        "body": styled.substring(start_end + 1, body_end)
    };
}

function tag_name(tag) {
    const m = /^<\/?([a-zA-Z0-9]+)/.exec(tag);
    return m ? m[1].toLowerCase() : "";
}

// Where in body the text `count` characters after (offset, open) is, and the tags open there.
// An entity and a line break count as one character each, like the plain text's.
function advance(body, offset, open, count) {
    const tags = open.slice();
    let at = offset;
    let seen = 0;
    while (at < body.length && seen < count) {
        const c = body.charAt(at);
        if (c === "<") {
            const end = body.indexOf(">", at);
            const tag = body.substring(at, end < 0 ? body.length : end + 1);
            at += tag.length;
            const name = tag_name(tag);
            if (name === "br")
                ++seen;
            else if (tag.charAt(1) === "/")
                tags.pop();
            else
                tags.push(tag);
        } else if (c === "&") {
            const end = body.indexOf(";", at);
            at = end < 0 ? at + 1 : end + 1;
            ++seen;
        } else {
            ++at;
            ++seen;
        }
    }
    return {
        "offset": at,
        "open": tags
    };
}

// The styled text of the body from `from` to `to` ({offset, open} each). A line break that
// ends a piece is left out: the next piece starts on a line of its own anyway.
function piece(start, body, from, to) {
    let inner = body.substring(from.offset, to.offset);
    if (inner.endsWith("<br>"))
        inner = inner.substring(0, inner.length - 4);
    let closing = "";
    for (let i = to.open.length - 1; i >= 0; --i)
        closing += "</" + tag_name(to.open[i]) + ">";
    return start + from.open.join("") + inner + closing + "</p>";
}

function plain_piece(plain, from, to) {
    const text = plain.substring(from, to);
    return text.endsWith("\n") && to < plain.length ? text.substring(0, text.length - 1) : text;
}

function put(pieces, index, styled, plain) {
    if (index < pieces.count) {
        const row = pieces.get(index);
        if (row.styled !== styled)
            pieces.setProperty(index, "styled", styled);
        if (row.plain !== plain)
            pieces.setProperty(index, "plain", plain);
    } else {
        pieces.append({
            "styled": styled,
            "plain": plain
        });
    }
}

// Brings `pieces` (a ListModel with the roles "styled" and "plain") to the text. `state` is the
// caller's bookkeeping, {} at first. line_start(styled) lays a piece out at the text's width
// and gives the character where its last line starts. The pieces before the last are kept
// while the text only grows after them at the same width.
function update(pieces, state, styled, plain, width, line_start) {
    const p = parts(styled);
    const kept = state.width === width && state.start === p.start && styled.startsWith(state.before || "") && plain.startsWith(state.plain_before || "");
    if (!kept) {
        state.width = width;
        state.start = p.start;
        state.cut = {
            "offset": 0,
            "open": []
        };
        state.chars = 0;
        state.index = 0;
        state.before = "";
        state.plain_before = "";
    }
    const end = {
        "offset": p.body.length,
        "open": []
    };
    let cut_now = false;
    // Each cut lays out the next piece_chars characters only: the lines of a part are the
    // text's own lines, but for its last one, which may go on after it.
    while (width > 0 && plain.length - state.chars > piece_chars) {
        const part_end = advance(p.body, state.cut.offset, state.cut.open, piece_chars);
        const at = line_start(piece(p.start, p.body, state.cut, part_end));
        if (at <= 0)
            break;
        const cut = advance(p.body, state.cut.offset, state.cut.open, at);
        put(pieces, state.index, piece(p.start, p.body, state.cut, cut), plain_piece(plain, state.chars, state.chars + at));
        state.cut = cut;
        state.chars += at;
        state.index += 1;
        cut_now = true;
    }
    // Taken once the cuts are done: taken at each cut, a text of thousands of pieces would be
    // copied thousands of times.
    if (cut_now) {
        state.before = p.start + p.body.substring(0, state.cut.offset);
        state.plain_before = plain.substring(0, state.chars);
    }
    put(pieces, state.index, piece(p.start, p.body, state.cut, end), plain.substring(state.chars));
    if (pieces.count > state.index + 1)
        pieces.remove(state.index + 1, pieces.count - state.index - 1);
}
