.pragma library

// The core's styled text with its links in `color`: the text starts with a style element that
// holds the one placeholder.
function with_link_color(styled, color) {
    const at = styled.indexOf("@link@");
    if (at < 0)
        return styled;
    return styled.substring(0, at) + color + styled.substring(at + 6);
}
