.pragma library

// Cubic-bezier control points in the form Easing.bezierCurve expects.
var ease_out = [0, 0, 0.58, 1, 1, 1];
var ease_in_out = [0.42, 0, 0.58, 1, 1, 1];
var slide = [0.2, 0.8, 0.2, 1, 1, 1];
