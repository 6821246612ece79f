#pragma once

// A point of two doubles, x then y: a model point of the drawing and dragging code of the UI libraries.
struct RealPoint
{
    double x;
    double y;
};
