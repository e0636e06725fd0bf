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

// A row of `pieces`: a piece's styled and plain text, the height its lines take as laid out
// when it was cut, and whether it is cut yet: a rest still to be cut is not shown. Rows past
// the model's end are gathered in `added` and appended at once: each append makes its item.
function put(pieces, added, index, styled, plain, height, ready) {
    const row = {
        "styled": styled,
        "plain": plain,
        "height": height,
        "ready": ready
    };
    if (index >= pieces.count) {
        added.push(row);
        return;
    }
    const now = pieces.get(index);
    for (const role in row) {
        if (now[role] !== row[role])
            pieces.setProperty(index, role, row[role]);
    }
}

// The last few long texts cut whole, the newest last: a block let go and made again (as the
// view passes, or as its list settles) takes its pieces from here instead of cutting its
// text again.
var cuts = [];
var kept_cuts = 4;

function keep_cut(pieces, state, styled, plain) {
    const rows = [];
    for (let i = 0; i < pieces.count; ++i) {
        const row = pieces.get(i);
        rows.push({
                "styled": row.styled,
                "plain": row.plain,
                "height": row.height,
                "ready": row.ready
            });
    }
    cuts = cuts.filter(c => c.width !== state.width || c.styled !== styled || c.plain !== plain);
    cuts.push({
            "styled": styled,
            "plain": plain,
            "width": state.width,
            "state": Object.assign({}, state),
            "rows": rows
        });
    if (cuts.length > kept_cuts)
        cuts.shift();
}

function take_cut(pieces, state, styled, plain, width) {
    const cut = cuts.find(c => c.width === width && c.styled === styled && c.plain === plain);
    if (!cut)
        return false;
    Object.assign(state, cut.state);
    pieces.append(cut.rows);
    return true;
}

// A rest this long is laid out a part at a time when the text is cut over frames.
var part_chars = 6000;

// Brings `pieces` (a ListModel with the roles "styled", "plain", "height" and "ready") to the
// text. `state` is the caller's bookkeeping, {} at first. `text` lays out and measures:
// text.lines(styled) lays a text out at the text's width and gives its lines ({starts, tops,
// bottom}), text.places(body, offset, open, counts) where characters lie in the body (both as
// TextLines gives them). The pieces before the last are kept while the text only grows after
// them at the same width. With may_go_on (a function), the text is cut a part at a time while
// it says so, and the rest waits as a row not ready; without, it is cut whole at once. Returns
// whether all is cut.
function update(pieces, state, styled, plain, width, text, may_go_on) {
    if (state.width === undefined && pieces.count === 0 && take_cut(pieces, state, styled, plain, width))
        return true;
    // Split once per text: a text cut over frames comes back each frame as it was.
    if (state.styled !== styled) {
        state.styled = styled;
        state.parts = parts(styled);
    }
    const p = state.parts;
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
    const added = [];
    let cut_now = false;
    let whole = true;
    let lines = null;
    let first_line = 0;
    // The rest is laid out once (or a part of it at a time), and cut where its lines start:
    // a line that starts in a text laid out from a line start starts there in the whole text
    // too, but for the lines of a part after its last line's start, which may go on after it.
    while (width > 0 && plain.length - state.chars > piece_chars) {
        if (may_go_on && cut_now && !may_go_on())
            break;
        const part_end = may_go_on ? text.places(p.body, state.cut.offset, state.cut.open, [part_chars])[0] : end;
        whole = part_end.offset >= p.body.length;
        lines = text.lines(piece(p.start, p.body, state.cut, part_end));
        const starts = lines.starts;
        // The lines each piece ends before: the last to start within piece_chars characters
        // of the piece's first, or the next one when a line is longer; only lines known to
        // start in the whole text.
        const ends = [];
        const lengths = [];
        let from = 0;
        let left = plain.length - state.chars;
        while (left > piece_chars) {
            let last = from;
            while (last + 1 < starts.length && starts[last + 1] < starts[from] + piece_chars)
                ++last;
            if (last === from)
                ++last;
            if (last >= starts.length || (!whole && last + 1 >= starts.length))
                break;
            ends.push(last);
            lengths.push(starts[last] - starts[from]);
            left -= starts[last] - starts[from];
            from = last;
        }
        const places = text.places(p.body, state.cut.offset, state.cut.open, lengths);
        first_line = 0;
        for (let i = 0; i < ends.length; ++i) {
            const cut = {
                "offset": places[i].offset,
                "open": places[i].open
            };
            const at = lengths[i];
            put(pieces, added, state.index, piece(p.start, p.body, state.cut, cut), plain_piece(plain, state.chars, state.chars + at), lines.tops[ends[i]] - lines.tops[first_line], true);
            state.cut = cut;
            state.chars += at;
            state.index += 1;
            first_line = ends[i];
            cut_now = true;
        }
        if (whole || ends.length === 0)
            break;
    }
    // Taken once the cuts are done: taken at each cut, a text of thousands of pieces would be
    // copied thousands of times.
    if (cut_now) {
        state.before = p.start + p.body.substring(0, state.cut.offset);
        state.plain_before = plain.substring(0, state.chars);
    }
    const rest = plain.length - state.chars;
    const done = rest <= piece_chars || width <= 0 || (whole && lines !== null);
    if (done) {
        const height = lines !== null && whole ? lines.bottom - lines.tops[first_line] : 0;
        put(pieces, added, state.index, piece(p.start, p.body, state.cut, end), plain.substring(state.chars), height, true);
    } else {
        // Until it is cut, the rest takes the room its characters took in the part laid
        // out last.
        const starts = lines === null ? [] : lines.starts;
        const laid = starts.length > 1 ? starts[starts.length - 1] - starts[0] : 0;
        const per_char = laid > 0 ? (lines.tops[starts.length - 1] - lines.tops[0]) / laid : 0;
        put(pieces, added, state.index, "", "", rest * per_char, false);
    }
    if (added.length > 0)
        pieces.append(added);
    else if (pieces.count > state.index + 1)
        pieces.remove(state.index + 1, pieces.count - state.index - 1);
    if (done && !may_go_on && pieces.count > 1)
        keep_cut(pieces, state, styled, plain);
    return done;
}
