pragma Singleton
import QtQml

// Fills the `{}` of a translated text. String.replace would expand `$&`, `$$`, `` $` `` and
// `$'` in the values, so the pieces are joined by hand.
QtObject {
    // Each `{}` takes the next value, literally; a `{}` left without a value stays as it is.
    // Called as Fill.text(template, value, ...); the values are read from `arguments`, as
    // QML methods take no rest parameter.
    function text(template) {
        const pieces = String(template).split("{}");
        let filled = pieces[0];
        for (let i = 1; i < pieces.length; ++i)
            filled += (i < arguments.length ? String(arguments[i]) : "{}") + pieces[i];
        return filled;
    }
}
