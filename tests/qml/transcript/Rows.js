.pragma library

// Rows of the items model as the core builds them, with their nested blocks models.
var item_roles = ["blocks", "call_id", "kind", "lines", "output", "status", "streaming", "target", "text", "time", "tool"];
var block_roles = ["kind", "language", "styled", "text"];

// The styled text of one paragraph, as the core writes it.
function styled(inner) {
    return "<style>a{color:@link@;text-decoration:none}</style><p style=\"margin:0;white-space:pre-wrap\">" + inner + "</p>";
}

function block_values(b) {
    return [b.kind || 0, b.language || "", b.styled || "", b.text || ""];
}

function blocks_model(harness, blocks) {
    return harness.make_model(block_roles, (blocks || []).map(block_values));
}

// fields: kind, text, time, streaming, blocks (a model, or a list of block fields).
function item_values(harness, f) {
    let blocks = f.blocks;
    if (!blocks || Array.isArray(blocks))
        blocks = blocks_model(harness, blocks);
    return [blocks, f.call_id || "", f.kind || 0, harness.make_model(["kind", "text"], []), f.output || "", f.status || 0, !!f.streaming, f.target || "", f.text || "", f.time || "", f.tool || ""];
}

function items_model(harness, rows) {
    return harness.make_model(item_roles, rows.map(r => item_values(harness, r)));
}
