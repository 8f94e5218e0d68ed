#!/usr/bin/env bash
# Installs the cross compiler, Wine (with its 32-bit half and the 32-bit GStreamer plugins
# its DirectShow decodes with), the build tools, the media tools and the packaging tools,
# when any is missing.
set -euo pipefail

need=()
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(mingw)
command -v wine >/dev/null || need+=(wine)
[ -e /usr/lib/wine/i386-windows/kernel32.dll ] || [ -e /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll ] || need+=(wine32)
dpkg -s gstreamer1.0-libav:i386 >/dev/null 2>&1 || need+=(gst)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
[ -x /usr/bin/convert ] || need+=(imagemagick)
[ -d /usr/src/googletest ] || need+=(googletest)
[ -e /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf ] || need+=(fonts)
command -v g++ >/dev/null || need+=(gxx)
# clang with libFuzzer for the picture-reader fuzz targets (scripts/fuzz.sh).
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libfuzzer)
# NSIS for the Windows setup program, zip for the release package (scripts/package.sh).
command -v makensis >/dev/null || need+=(nsis)
command -v zip >/dev/null || need+=(zip)
# The native frei0r plug-ins: frei0r's header, FFmpeg's libraries (pictures and clips),
# libjpeg-turbo (JPEG pictures), and MLT's melt for their tests.
[ -e /usr/include/frei0r.h ] || need+=(frei0r)
pkg-config --exists libavformat libavcodec libswscale libavutil 2>/dev/null || need+=(ffmpeg-dev)
[ -e /usr/include/turbojpeg.h ] || need+=(turbojpeg)
command -v melt >/dev/null || need+=(melt)
# The stock frei0r plug-ins: Kdenlive's track compositing (cairoblend) in the saved projects
# the host tests render, and the stock effects the install test expects melt to keep.
[ -e /usr/lib/frei0r-1/cairoblend.so ] || need+=(frei0r-plugins)
command -v pkg-config >/dev/null || need+=(pkg-config)
command -v python3 >/dev/null || need+=(python3)
# GStreamer's command-line tools and its frei0r element (in -bad), native, for the plug-ins' host tests.
command -v gst-launch-1.0 >/dev/null || need+=(gst-tools)
gst-inspect-1.0 frei0r >/dev/null 2>&1 || need+=(gst-frei0r)

[ ${#need[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing: ${need[*]}; run this script as root to install them" >&2
  exit 1
fi

echo "installing: ${need[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -qq
apt-get install -y -qq --no-install-recommends g++-mingw-w64-i686 cmake ninja-build googletest g++ \
  fonts-liberation >/dev/null
apt-get install -y -qq wine wine32:i386 \
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 \
  gstreamer1.0-plugins-bad:i386 gstreamer1.0-plugins-ugly:i386 gstreamer1.0-libav:i386 \
  ffmpeg imagemagick >/dev/null
apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
apt-get install -y -qq --no-install-recommends nsis zip >/dev/null
apt-get install -y -qq --no-install-recommends frei0r-plugins-dev libavformat-dev libavcodec-dev \
  libswscale-dev libavutil-dev libturbojpeg0-dev libjpeg62-turbo-dev melt frei0r-plugins pkg-config python3 >/dev/null
apt-get install -y -qq --no-install-recommends gstreamer1.0-tools gstreamer1.0-plugins-base \
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad >/dev/null
