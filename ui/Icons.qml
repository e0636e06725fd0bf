pragma Singleton
import QtQuick

// The line icons of the screens, each once: SVG path commands on a 24 px grid, drawn by Icon.
QtObject {
    readonly property string archive: "M3.5 5h17v4h-17zM5 9v10h14V9M10 13h4"
    readonly property string arrow_up: "M12 19V5M6 11l6-6 6 6"
    readonly property string board: "M4 5h4v14H4zM10 5h4v10h-4zM16 5h4v6h-4z"
    readonly property string chat: "M4 5h16v11H9l-5 4z"
    readonly property string check: "M5 12.5l4.5 4.5L19 7"
    readonly property string chevron_down: "M6 9.5l6 6 6-6"
    readonly property string chevron_right: "M9.5 6l6 6-6 6"
    readonly property string copy: "M9 9h11v11H9zM5 15H4V4h11v1"
    readonly property string cross: "M6.5 6.5l11 11M17.5 6.5l-11 11"
    readonly property string document: "M6 3h8l4 4v14H6zM14 3v4h4"
    readonly property string external_link: "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6"
    readonly property string folder: "M3 7.5C3 6.7 3.7 6 4.5 6H9l2 2h8.5c.8 0 1.5.7 1.5 1.5v8c0 .8-.7 1.5-1.5 1.5h-15c-.8 0-1.5-.7-1.5-1.5z"
    readonly property string gauge: "M4.5 16a7.5 7.5 0 1 1 15 0M12 16l3.5-4.5"
    readonly property string globe: "M12 3a9 9 0 1 0 0.01 0zM3 12h18M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9M12 3c-2.5 2.5-3.5 5.5-3.5 9s1 6.5 3.5 9"
    readonly property string magnifier: "M11 4a7 7 0 1 0 0.01 0zM16 16l4.5 4.5"
    readonly property string moon: "M19.5 14.5A7.5 7.5 0 0 1 9.5 4.5a7.5 7.5 0 1 0 10 10z"
    readonly property string more: "M6 11a1 1 0 1 0 0.01 0zM12 11a1 1 0 1 0 0.01 0zM18 11a1 1 0 1 0 0.01 0z"
    readonly property string pencil: "M4 20h4L19 9l-4-4L4 16zM13 7l4 4"
    readonly property string plus: "M12 5v14M5 12h14"
    readonly property string restore: "M4 12a8 8 0 1 0 2.3-5.7M4 4v4h4"
    readonly property string shield: "M12 3l7.5 3v5.5c0 4.5-3 8-7.5 9.5-4.5-1.5-7.5-5-7.5-9.5V6z"
    readonly property string sign_out: "M10 4H5v16h5M15 8l4 4-4 4M19 12H9"
    readonly property string sliders: "M4 7h9M17 7h3M4 17h3M11 17h9M15 5v4M9 15v4"
    readonly property string sparkle: "M12 3.5l1.7 5 5 1.7-5 1.7-1.7 5-1.7-5-5-1.7 5-1.7z"
    readonly property string stop: "M7.5 7.5h9v9h-9z"
    readonly property string sun: "M12 8.5a3.5 3.5 0 1 0 0.01 0zM12 2.5v2M12 19.5v2M4.6 4.6l1.4 1.4M18 18l1.4 1.4M2.5 12h2M19.5 12h2M4.6 19.4L6 18M18 6l1.4-1.4"
    readonly property string terminal: "M4.5 6.5l5 5-5 5M11.5 17.5h8"
    readonly property string trash: "M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3"
}
