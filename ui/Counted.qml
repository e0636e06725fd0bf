pragma Singleton
import QtQml

// Texts with a count: the singular form only for exactly 1, the plural for every other count
// (0 included), in English as in Spanish. The translator keeps both forms of each such entry
// of the catalogue and picks one by the count.
QtObject {
    // Counted.text(n, "{n} command running")
    function text(count: int, singular: string): string {
        return qsTr(singular, "", count).replace(/\{n\}/g, count);
    }
}
