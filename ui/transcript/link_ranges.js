.pragma library

// Whether a styled text holds a link at all.
function has_links(styled) {
    return styled.indexOf("<a ") >= 0;
}

// Where the links of a styled text stand in its plain text: [{start, end}], in characters of
// the text a rich-text layout holds, where an entity and a line break count as one character
// each and the style element counts for nothing.
function ranges(styled) {
    const found = [];
    if (!has_links(styled))
        return found;
    let at = 0;
    let seen = 0;
    let open = -1;
    let paragraphs = 0;
    while (at < styled.length) {
        const c = styled.charAt(at);
        if (c === "<") {
            const end = styled.indexOf(">", at);
            const tag = styled.substring(at, end < 0 ? styled.length : end + 1);
            const m = /^<(\/?)([a-zA-Z0-9]+)/.exec(tag);
            const closing = m !== null && m[1] === "/";
            const name = m ? m[2].toLowerCase() : "";
            at += tag.length;
            if (name === "style" && !closing) {
                const close = styled.indexOf("</style>", at);
                at = close < 0 ? styled.length : close + 8;
            } else if (name === "br") {
                ++seen;
            } else if (name === "p" && !closing) {
                // Each paragraph after the first starts a new line.
                if (paragraphs++ > 0)
                    ++seen;
            } else if (name === "a" && !closing) {
                open = seen;
            } else if (name === "a" && closing && open >= 0) {
                found.push({
                        "start": open,
                        "end": seen
                    });
                open = -1;
            }
        } else if (c === "&") {
            const end = styled.indexOf(";", at);
            at = end < 0 ? at + 1 : end + 1;
            ++seen;
        } else {
            ++at;
            ++seen;
        }
    }
    return found;
}
