import QtQuick
import QtTest
import Orilo

TestCase {
    name: "CountedText"

    function cleanup() {
        harness.select_language("en");
    }

    function test_singular_only_for_one_data() {
        const running = "{n} command running";
        const keep = "It has {n} conversation. Keep it in General, or delete it too?";
        return [{
                "tag": "en 0",
                "language": "en",
                "text": running,
                "count": 0,
                "expected": "0 commands running"
            }, {
                "tag": "en 1",
                "language": "en",
                "text": running,
                "count": 1,
                "expected": "1 command running"
            }, {
                "tag": "en 2",
                "language": "en",
                "text": running,
                "count": 2,
                "expected": "2 commands running"
            }, {
                "tag": "es 0",
                "language": "es",
                "text": running,
                "count": 0,
                "expected": "0 comandos en ejecución"
            }, {
                "tag": "es 1",
                "language": "es",
                "text": running,
                "count": 1,
                "expected": "1 comando en ejecución"
            }, {
                "tag": "es 2",
                "language": "es",
                "text": running,
                "count": 2,
                "expected": "2 comandos en ejecución"
            }, {
                "tag": "en keep 1",
                "language": "en",
                "text": keep,
                "count": 1,
                "expected": "It has 1 conversation. Keep it in General, or delete it too?"
            }, {
                "tag": "en keep 0",
                "language": "en",
                "text": keep,
                "count": 0,
                "expected": "It has 0 conversations. Keep them in General, or delete them too?"
            }, {
                "tag": "es keep 1",
                "language": "es",
                "text": keep,
                "count": 1,
                "expected": "Tiene 1 conversación. ¿La mantienes en General o la borras también?"
            }, {
                "tag": "es keep 12",
                "language": "es",
                "text": keep,
                "count": 12,
                "expected": "Tiene 12 conversaciones. ¿Las mantienes en General o las borras también?"
            }];
    }

    function test_singular_only_for_one(data) {
        verify(harness.select_language(data.language));
        compare(Counted.text(data.count, data.text), data.expected);
    }

    Text {
        id: bound

        property int count: 3

        text: Counted.text(count, "{n} command running")
    }

    function test_a_binding_follows_the_language() {
        compare(bound.text, "3 commands running");
        harness.select_language("es");
        compare(bound.text, "3 comandos en ejecución");
        bound.count = 1;
        compare(bound.text, "1 comando en ejecución");
    }
}
