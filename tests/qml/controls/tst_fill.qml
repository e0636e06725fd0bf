import QtQuick
import QtTest
import Orilo

TestCase {
    name: "Fill"

    function test_fills_in_order_data() {
        return [{
                "tag": "one value",
                "template": "Plan {}",
                "values": ["Pro"],
                "text": "Plan Pro"
            }, {
                "tag": "dollar and ampersand",
                "template": "Plan {}",
                "values": ["$&"],
                "text": "Plan $&"
            }, {
                "tag": "two dollars",
                "template": "Plan {}",
                "values": ["$$"],
                "text": "Plan $$"
            }, {
                "tag": "dollar backtick",
                "template": "a {} b",
                "values": ["$`"],
                "text": "a $` b"
            }, {
                "tag": "dollar quote",
                "template": "a {} b",
                "values": ["$'"],
                "text": "a $' b"
            }, {
                "tag": "dollar digit",
                "template": "{}",
                "values": ["$1"],
                "text": "$1"
            }, {
                "tag": "several in order",
                "template": "{} of {} ({})",
                "values": ["3", "5", "$&"],
                "text": "3 of 5 ($&)"
            }, {
                "tag": "a value holding braces is not filled again",
                "template": "{} and {}",
                "values": ["{}", "x"],
                "text": "{} and x"
            }, {
                "tag": "fewer values than placeholders",
                "template": "{} / {} / {}",
                "values": ["a"],
                "text": "a / {} / {}"
            }, {
                "tag": "no values",
                "template": "Plan {}",
                "values": [],
                "text": "Plan {}"
            }, {
                "tag": "more values than placeholders",
                "template": "{}!",
                "values": ["a", "b"],
                "text": "a!"
            }, {
                "tag": "no placeholder",
                "template": "Plan",
                "values": ["x"],
                "text": "Plan"
            }, {
                "tag": "adjacent placeholders",
                "template": "{}{}",
                "values": ["$", "&"],
                "text": "$&"
            }, {
                "tag": "numbers",
                "template": "{} MB",
                "values": [12.5],
                "text": "12.5 MB"
            }, {
                "tag": "empty value",
                "template": "[{}]",
                "values": [""],
                "text": "[]"
            }];
    }

    function test_fills_in_order(data) {
        compare(Fill.text(data.template, ...data.values), data.text);
    }
}
