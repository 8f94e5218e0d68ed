// Integer HLS colour model: hue, lightness and saturation 0..240, channels 0..255.
// A grey gets hue 0.
#pragma once

struct Hls {
    int hue;
    int lightness;
    int saturation;
};

struct Rgb {
    int red;
    int green;
    int blue;
};

Hls RgbToHls(int red, int green, int blue);
Rgb HlsToRgb(int hue, int lightness, int saturation);
