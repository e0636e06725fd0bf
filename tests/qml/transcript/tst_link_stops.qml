import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

// The links of running text and quotes as controls of their own: one per link, labelled by
// the link's text, lying over the link, and opening its target when pressed.
TestCase {
    id: test

    name: "LinkStops"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: entry_component

        MarkdownBlockEntry {
            width: 320
        }
    }

    Component {
        id: spy_component

        SignalSpy {
            signalName: "open_link"
        }
    }

    function cleanup() {
        harness.reset();
    }

    function all_named(item, name, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === name)
                found.push(child);
            all_named(child, name, found);
        }
        return found;
    }

    // Made piece by piece, as a list makes its rows while the window starts.
    function test_links_of_a_block_made_asynchronously() {
        const incubator = entry_component.incubateObject(test, {
                "block": {
                    "kind": 0,
                    "text": "see the guide",
                    "styled": Rows.styled("see the <a href=\"https://example.com/guide\">guide</a>"),
                    "language": ""
                }
            }, Qt.Asynchronous);
        tryVerify(() => incubator.status === Component.Ready);
        const entry = incubator.object;
        const stops = all_named(entry, "link_stop", []);
        compare(stops.length, 1);
        compare(stops[0].Accessible.name, "guide");
        entry.destroy();
    }

    function test_each_link_is_a_stop_data() {
        const long_text = "a link whose text runs on over more than one line of the block";
        return [{
                "tag": "after entities",
                "styled": "a &amp; b &lt; c <a href=\"https://example.com/?a=1&amp;b=2\">x &lt; y</a> end",
                "plain": "a & b < c x < y end",
                "links": [["x < y", "https://example.com/?a=1&b=2"]]
            }, {
                "tag": "after line breaks",
                "styled": "one<br>two<br><a href=\"https://example.com/3\">three</a>",
                "plain": "one\ntwo\nthree",
                "links": [["three", "https://example.com/3"]]
            }, {
                "tag": "styled inside",
                "styled": "<a href=\"mailto:ana@example.org\">mail <code>ana</code></a> or <a href=\"https://other.example/\"><b>docs.example.org</b> (https://other.example/)</a>",
                "plain": "mail ana or docs.example.org (https://other.example/)",
                "links": [["mail ana", "mailto:ana@example.org"], ["docs.example.org (https://other.example/)", "https://other.example/"]]
            }, {
                "tag": "over lines",
                "styled": "see <a href=\"https://example.com/long\">" + long_text + "</a>",
                "plain": "see " + long_text,
                "links": [[long_text, "https://example.com/long"]]
            }, {
                "tag": "no link",
                "styled": "plain <b>words</b>",
                "plain": "plain words",
                "links": []
            }];
    }

    function test_each_link_is_a_stop(data) {
        for (const kind of [0, 3]) {
            const entry = createTemporaryObject(entry_component, test, {
                    "block": {
                        "kind": kind,
                        "text": data.plain,
                        "styled": Rows.styled(data.styled),
                        "language": ""
                    }
                });
            const spy = createTemporaryObject(spy_component, test, {
                    "target": entry
                });
            const stops = all_named(entry, "link_stop", []);
            compare(stops.length, data.links.length, "kind " + kind);
            const body = all_named(entry, "body", [])[0];
            for (let i = 0; i < stops.length; ++i) {
                const stop = stops[i];
                compare(stop.Accessible.role, Accessible.Link);
                compare(stop.Accessible.name, data.links[i][0]);
                verify(stop.width > 0 && stop.height > 0);
                // It lies over its link: the text's own link is under its bottom left corner.
                const at = stop.mapToItem(body, 2, stop.height - 4);
                compare(body.linkAt(at.x, at.y), data.links[i][1], "kind " + kind + ", link " + i);
                stop.Accessible.pressAction();
                compare(spy.count, i + 1);
                compare(spy.signalArguments[i][0], data.links[i][1]);
            }
        }
    }
}
