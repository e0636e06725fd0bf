.pragma library

// Rows of the items model as the core builds them (the harness's item rows), with their nested
// blocks models.

// The styled text of one paragraph, as the core writes it.
function styled(inner) {
    return "<style>a{color:@link@;text-decoration:none}</style><p style=\"margin:0;white-space:pre-wrap\">" + inner + "</p>";
}

function blocks_model(harness, blocks) {
    return harness.make_rows("block", blocks || []);
}

// fields: any of the item row's roles; blocks a model, or a list of block fields.
function item_values(harness, f) {
    let blocks = f.blocks;
    if (!blocks || Array.isArray(blocks))
        blocks = blocks_model(harness, blocks);
    return harness.row("item", Object.assign({}, f, {
                "blocks": blocks
            }));
}

function items_model(harness, rows) {
    return harness.make_model(harness.row_roles("item"), rows.map(r => item_values(harness, r)));
}
