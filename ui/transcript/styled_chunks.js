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
// when it was cut, and whether it is cut yet: a rest still to be cut is not shown.
function row(styled, plain, height, ready) {
    return {
        "styled": styled,
        "plain": plain,
        "height": height,
        "ready": ready
    };
}

// Sets the row at `index` to `r`, only the roles that changed, so an unchanged piece is not
// laid out again.
function set_row(pieces, index, r) {
    const now = pieces.get(index);
    for (const role in r) {
        if (now[role] !== r[role])
            pieces.setProperty(index, role, r[role]);
    }
}

// Brings the rows from `from` on to `rows`. Rows past the model's end are appended at once:
// each append makes its item.
function write_rows(pieces, from, rows) {
    const kept = Math.min(rows.length, pieces.count - from);
    for (let i = 0; i < kept; ++i)
        set_row(pieces, from + i, rows[i]);
    if (rows.length > kept)
        pieces.append(rows.slice(kept));
    else if (pieces.count > from + rows.length)
        pieces.remove(from + rows.length, pieces.count - from - rows.length);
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

// A rest is laid out this many characters at a time.
var part_chars = 12000;

// A rest longer than twice this that has to wait for later frames shows its end meanwhile: the
// last this many characters, from a word's start, laid out on their own. Greedy wrapping
// meets the whole text's lines within a few lines, so the end looks as it will once cut.
var end_chars = 8000;

// Whether the text grew after a place in its body (`offset`, `chars` into the plain text),
// or stayed as it was.
function grows_from(state, styled, plain, offset, chars) {
    const before = state.styled.substring(0, state.start.length + offset);
    return styled.startsWith(before) && plain.startsWith(state.plain.substring(0, chars));
}

// The end shown before the rest is cut, not laid out yet: where it starts ({chars, offset,
// open}), a word's start about end_chars from the end, after the cut.
function end_place(state, p, plain, text) {
    let chars = plain.lastIndexOf(" ", plain.length - end_chars) + 1;
    if (chars <= state.chars || chars < plain.length - 2 * end_chars)
        chars = plain.length - end_chars;
    // Not inside a character of two code units.
    if (/[\uDC00-\uDFFF]/.test(plain[chars]))
        ++chars;
    const place = text.places(p.body, state.cut.offset, state.cut.open, [chars - state.chars])[0];
    return {
        "chars": chars,
        "offset": place.offset,
        "open": place.open,
        "top": -1,
        "row": null
    };
}

// Brings `pieces` (a ListModel with the roles "styled", "plain", "height" and "ready") to the
// text. `state` is the caller's bookkeeping, {} at first. `text` lays out and measures:
// text.lines(styled) lays a text out at the text's width and gives its lines ({starts, tops,
// bottom}), text.places(body, offset, open, counts) where characters lie in the body (both as
// TextLines gives them). The pieces before the last are kept while the text only grows after
// them at the same width. The text is cut a part at a time while may_go_on() says so; a rest
// that waits is a row not ready. A long one is no row: `state.shown_end` is then {rest, row},
// the room the rest takes and a row of the text's end to show after it, else null. With
// `keep`, a text cut whole is kept for a later making of its item. Returns whether all is cut.
//
// The same strings come back each frame while a text is cut over frames: comparing them is
// then a pointer's check, where a new string of MiBs would be hashed whole first.
function update(pieces, state, styled, plain, width, text, may_go_on, keep) {
    if (state.width === undefined && pieces.count === 0 && take_cut(pieces, state, styled, plain, width))
        return true;
    const changed = state.styled !== styled || state.plain !== plain;
    const kept = state.width === width && (!changed || grows_from(state, styled, plain, state.cut.offset, state.chars));
    if (changed) {
        // A text that grows after the end shown keeps the end's start, and so its place.
        const shown = state.end;
        if (kept && shown && plain.length - shown.chars <= 2 * end_chars && grows_from(state, styled, plain, shown.offset, shown.chars))
            shown.row = null;
        else
            state.end = null;
        state.styled = styled;
        state.plain = plain;
        state.parts = parts(styled);
    }
    const p = state.parts;
    if (!kept || state.start !== p.start) {
        state.width = width;
        state.start = p.start;
        state.cut = {
            "offset": 0,
            "open": []
        };
        state.chars = 0;
        state.index = 0;
        state.cut_top = 0;
        state.end = null;
    }
    const from = state.index;
    const end = {
        "offset": p.body.length,
        "open": []
    };
    const rows = [];
    let cut_now = false;
    let whole = true;
    let lines = null;
    let first_line = 0;
    // The rest is laid out a part at a time, and cut where its lines start:
    // a line that starts in a text laid out from a line start starts there in the whole text
    // too, but for the lines of a part after its last line's start, which may go on after it.
    // A rest short enough to lay out in a few milliseconds more is cut now, not shown late.
    // A long rest that has no end shown yet has its end laid out first, alone in its frame:
    // the cutting goes on from the next one.
    const end_first = state.end === null && plain.length - state.chars > 2 * end_chars + part_chars;
    while (!end_first && width > 0 && plain.length - state.chars > piece_chars) {
        if (cut_now && plain.length - state.chars > 2 * end_chars && !may_go_on())
            break;
        const part_end = text.places(p.body, state.cut.offset, state.cut.open, [part_chars])[0];
        whole = part_end.offset >= p.body.length;
        lines = text.lines(piece(p.start, p.body, state.cut, part_end));
        const starts = lines.starts;
        // The lines each piece ends before: the last to start within piece_chars characters
        // of the piece's first, or the next one when a line is longer; only lines known to
        // start in the whole text.
        const ends = [];
        const lengths = [];
        let line = 0;
        let left = plain.length - state.chars;
        while (left > piece_chars) {
            let last = line;
            while (last + 1 < starts.length && starts[last + 1] < starts[line] + piece_chars)
                ++last;
            if (last === line)
                ++last;
            if (last >= starts.length || (!whole && last + 1 >= starts.length))
                break;
            ends.push(last);
            lengths.push(starts[last] - starts[line]);
            left -= starts[last] - starts[line];
            line = last;
        }
        const places = text.places(p.body, state.cut.offset, state.cut.open, lengths);
        first_line = 0;
        for (let i = 0; i < ends.length; ++i) {
            const cut = {
                "offset": places[i].offset,
                "open": places[i].open
            };
            const at = lengths[i];
            const height = lines.tops[ends[i]] - lines.tops[first_line];
            rows.push(row(piece(p.start, p.body, state.cut, cut), plain_piece(plain, state.chars, state.chars + at), height, true));
            state.cut = cut;
            state.cut_top += height;
            state.chars += at;
            state.index += 1;
            first_line = ends[i];
            cut_now = true;
        }
        if (whole || ends.length === 0)
            break;
    }
    const rest = plain.length - state.chars;
    const done = rest <= piece_chars || width <= 0 || (whole && lines !== null);
    state.shown_end = null;
    if (done) {
        // Cut to its end: an end kept from before lies among the pieces now.
        state.end = null;
        const height = lines !== null && whole ? lines.bottom - lines.tops[first_line] : 0;
        rows.push(row(piece(p.start, p.body, state.cut, end), plain.substring(state.chars), height, true));
    } else if (rest > 2 * end_chars) {
        // The end is laid out once per text and width, not at each frame the rest waits.
        // Until it is cut, the rest takes the room its characters took in the part laid out
        // last, or in the end; the end stays where that puts it while the pieces cut fill the
        // room, so the frames meanwhile have nothing to draw again.
        if (state.end === null)
            state.end = end_place(state, p, plain, text);
        if (state.end.row === null) {
            const styled_end = piece(p.start, p.body, state.end, end);
            const end_lines = text.lines(styled_end);
            if (state.end.top < 0) {
                const measured = lines !== null && lines.starts.length > 1 ? lines : end_lines;
                state.end.top = state.cut_top + (state.end.chars - state.chars) * per_char(measured);
            }
            state.end.row = row(styled_end, plain.substring(state.end.chars), end_lines.bottom, true);
        }
        state.shown_end = {
            "rest": Math.max(0, state.end.top - state.cut_top),
            "row": state.end.row
        };
    } else {
        rows.push(row("", "", rest * per_char(lines), false));
    }
    write_rows(pieces, from, rows);
    if (done && keep && pieces.count > 1)
        keep_cut(pieces, state, styled, plain);
    return done;
}

// The room a character takes in laid-out lines, 0 when they tell nothing.
function per_char(lines) {
    const starts = lines === null ? [] : lines.starts;
    const laid = starts.length > 1 ? starts[starts.length - 1] - starts[0] : 0;
    return laid > 0 ? (lines.tops[starts.length - 1] - lines.tops[0]) / laid : 0;
}
