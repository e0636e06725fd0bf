.pragma library

// A long code block is shown as pieces of this many lines, so that a growing block lays out
// only its last piece again.
var lines_per_piece = 50;

// Brings `pieces` (a ListModel with the role "text") to `code`. `state` is the caller's
// bookkeeping, {} at first: the code before the last piece, with its line feed.
function update(pieces, state, code) {
    if (state.before === undefined || !code.startsWith(state.before)) {
        state.before = "";
        pieces.clear();
    }
    let start = state.before.length;
    let index = Math.max(0, pieces.count - 1);
    for (;;) {
        let end = start;
        let lines = 0;
        while (lines < lines_per_piece) {
            const line_feed = code.indexOf("\n", end);
            if (line_feed < 0)
                break;
            end = line_feed + 1;
            ++lines;
        }
        const complete = lines === lines_per_piece;
        const text = complete ? code.substring(start, end - 1) : code.substring(start);
        if (index < pieces.count) {
            if (pieces.get(index).text !== text)
                pieces.setProperty(index, "text", text);
        } else {
            pieces.append({
                "text": text
            });
        }
        if (!complete)
            break;
        start = end;
        ++index;
    }
    if (pieces.count > index + 1)
        pieces.remove(index + 1, pieces.count - index - 1);
    if (start !== state.before.length)
        state.before = code.substring(0, start);
}
