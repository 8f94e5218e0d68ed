// fexhost render: frames of an effect into picture files, an AVI file or an AVI stream.
#include "AviWriter.h"
#include "CommandLine.h"
#include "CommandSupport.h"
#include "FrameSource.h"
#include "HostPath.h"
#include "ImageFile.h"
#include "OutputFile.h"
#include "RecordFields.h"
#include "ShowRate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>

namespace fexhost {

namespace {

// Bench means that no output is opened; it stays the kind unless ChooseOutput picks another.
enum class OutKind { Bench, Pictures, Avi, Stream };

// The option handlers hold references to these members, so the object must outlive the table made
// from it. The "Given" flags tell a typed value from an equal default, which later steps need
// before they may replace it.
struct RenderOptions {
    std::wstring module, recordFile, saveRecord, input = L"pattern", out;
    bool bench = false, sizeGiven = false, topDown = false, framesGiven = false, rateGiven = false;
    // `last` is included in the range, so the default 0 to 0 renders one frame.
    int32_t width = 720, height = 480, bits = 24, first = 0, last = 0, field = -1;
    // A duration of -1 stands for "not given" until PrepareRecord replaces it.
    int64_t rateNum = 30000, rateDen = 1001, duration = -1, warmup = 10;
    OutKind kind = OutKind::Bench;
};

// Ignores case and needs at least one character before the ending: "a.AVI" matches, while a bare
// ".avi" does not.
bool EndsWith(const std::wstring& text, const wchar_t* end) {
    const size_t n = std::wcslen(end);
    return text.size() > n && _wcsicmp(text.c_str() + text.size() - n, end) == 0;
}

std::string SizeLimitText() {
    return "each 1 to " + std::to_string(kMaxFrameSide) + ", the largest frame the effects render";
}

// The options of render, each writing into `o`.
std::vector<Option> RenderOptionTable(RenderOptions& o) {
    // The inner lambda keeps a reference to the member of `o` itself, so it stays valid after this
    // helper returns. Handlers return an empty string for an accepted value and the error text
    // otherwise.
    auto text = [](std::wstring& field) {
        return [&field](const std::wstring& v) {
            field = v;
            return std::string();
        };
    };
    auto flag = [](bool& field) {
        return [&field](const std::wstring&) {
            field = true;
            return std::string();
        };
    };
    return {
        {L"--record", true, text(o.recordFile)},
        {L"--save-record", true, text(o.saveRecord)},
        {L"--input", true, text(o.input)},
        {L"--out", true, text(o.out)},
        {L"--top-down", false, flag(o.topDown)},
        {L"--bench", false, flag(o.bench)},
        {L"--size", true,
         [&o](const std::wstring& v) {
             if (!ParseSize(v, o.width, o.height)) return "bad size '" + Utf8(v) + "' (WxH, " + SizeLimitText() + ")";
             o.sizeGiven = true;
             return std::string();
         }},
        {L"--bits", true,
         [&o](const std::wstring& v) {
             int64_t n = 0;
             // The range alone would let 25 to 31 through, so the two allowed depths are tested as
             // well.
             if (!ParseInteger(v, 24, 32, n) || (n != 24 && n != 32)) return "bad bits '" + Utf8(v) + "' (24 or 32)";
             o.bits = int32_t(n);
             return std::string();
         }},
        {L"--frames", true,
         [&o](const std::wstring& v) {
             if (!ParseFrames(v, o.first, o.last)) return "bad frame range '" + Utf8(v) + "' (A or A-B, 0 <= A <= B)";
             o.framesGiven = true;
             return std::string();
         }},
        {L"--field", true,
         [&o](const std::wstring& v) {
             int64_t n = 0;
             if (!ParseInteger(v, -1, 2, n)) return "bad field '" + Utf8(v) + "' (-1, 0, 1 or 2)";
             o.field = int32_t(n);
             return std::string();
         }},
        {L"--rate", true,
         [&o](const std::wstring& v) {
             if (!ParseRate(v, o.rateNum, o.rateDen)) return "bad rate '" + Utf8(v) + "' (NUM/DEN, both positive)";
             o.rateGiven = true;
             return std::string();
         }},
        {L"--duration", true,
         [&o](const std::wstring& v) {
             // The lower limit of 0 keeps -1 out of the user's reach, as it marks a duration that
             // was not given.
             if (!ParseInteger(v, 0, 100000000, o.duration))
                 return "bad duration '" + Utf8(v) + "' (frames, 0 or more)";
             return std::string();
         }},
        {L"--warmup", true,
         [&o](const std::wstring& v) {
             // The upper limit also keeps the warm-up count plus 99, computed in ParseRender, well
             // inside `int32_t`.
             if (!ParseInteger(v, 0, 100000, o.warmup)) return "bad warm-up count '" + Utf8(v) + "'";
             return std::string();
         }},
    };
}

// What --out names: one video stream or file, or numbered pictures.
int ChooseOutput(RenderOptions& o) {
    // Exact and video names are tested first; whatever is left is taken as a picture pattern.
    // Returns 0 or the exit code from Fail.
    if (o.out == L"-") {
        o.kind = OutKind::Stream;
        return 0;
    }
    if (EndsWith(o.out, L".avi")) {
        o.kind = OutKind::Avi;
        return 0;
    }
    if (EndsWith(o.out, L".mp4") || EndsWith(o.out, L".mkv") || EndsWith(o.out, L".mov")) {
        // Under Wine this is a Windows program; the launcher bin/fexhost runs the Linux ffmpeg.
        return Fail(2, "--out " + Utf8(o.out) +
                           ": video files are encoded by ffmpeg through the bin/fexhost "
                           "launcher; fexhost.exe itself writes .avi, or an AVI stream with --out -");
    }
    o.kind = OutKind::Pictures;
    std::wstring path;
    bool numbered = false;
    // The pattern is tried with the first frame, which both checks it and gives a real file name
    // whose extension can be tested below.
    if (!FramePath(o.out, o.first, path, numbered)) return Fail(2, "bad output pattern '" + Utf8(o.out) + "'");
    // Without a number all frames would go to one file. The range can be judged this early because
    // PrepareRecord changes it for video output only.
    if (!numbered && o.last != o.first) return Fail(2, "--out needs %04d in its name for more than one frame");
    if (!KnownPictureExtension(path)) return Fail(2, "--out must name a .bmp, .tga or .avi file");
    return 0;
}

// `args[0]` is the command and `args[1]` the module, so options start at index 2. A first argument
// beginning with "--" means that the module was left out.
int ParseRender(const std::vector<std::wstring>& args, RenderOptions& o) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "render needs a MODULE");
    o.module = args[1];
    const std::string error = ApplyOptions(args, 2, RenderOptionTable(o), "render");
    if (!error.empty()) return Fail(2, error);
    // The two sides are equal when both options are given (true, true) or neither is (false,
    // false), so one comparison catches both mistakes.
    if (o.bench == !o.out.empty()) return Fail(2, "render needs exactly one of --out PATTERN and --bench");
    if (o.bench && !o.framesGiven) {
        o.first = 0;
        // With the default warm-up of 10 this is frames 0 to 109: 110 rendered, of which 100 are
        // timed.
        o.last = int32_t(o.warmup) + 99;
    }
    // At least one frame must remain after the warm-up, because PrintBench takes a median and a
    // minimum and can't work on an empty list. With a warm-up of 10, frames 0-9 are refused and
    // 0-10 leave one. The sum is done in 64 bits so that a wide range can't overflow.
    if (o.bench && int64_t(o.last) - o.first + 1 <= o.warmup)
        return Fail(2, "--bench needs more frames than the " + std::to_string(o.warmup) + " warm-up frames");
    return o.bench ? 0 : ChooseOutput(o);
}

// Fills the input image as --input asks; may set the frame size from a picture file.
int PrepareInput(RenderOptions& o, Picture& picture, bool& isPicture, uint8_t rgb[3]) {
    // Must run before the frames and the output are made, since both take their size from `o`.
    // `rgb` is written only for a colour and `picture` only for a file.
    isPicture = false;
    if (o.input == L"pattern") return 0;
    if (o.input.compare(0, 7, L"colour:") == 0) {
        if (!ParseColour(o.input, rgb[0], rgb[1], rgb[2]))
            return Fail(2, "bad colour '" + Utf8(o.input) + "' (colour:RRGGBB)");
        return 0;
    }
    if (!KnownPictureExtension(o.input))
        return Fail(2, "bad input '" + Utf8(o.input) + "' (colour:RRGGBB, pattern, .bmp or .tga file)");
    std::string error;
    if (!ReadPictureFile(o.input, picture, error)) return Fail(1, error);
    isPicture = true;
    // A picture is not scaled: --size may be given with it only if it says the same size.
    if (o.sizeGiven && (o.width != picture.width || o.height != picture.height))
        return Fail(2, "input " + Utf8(o.input) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + ", not the --size given");
    if (picture.width > kMaxFrameSide || picture.height > kMaxFrameSide)
        return Fail(2, "input " + Utf8(o.input) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + "; frames are " + SizeLimitText());
    o.width = picture.width;
    o.height = picture.height;
    return 0;
}

// The conversion to double comes before the multiplication, so large tick counts can't overflow.
// At 10,000,000 ticks a second, 50,000 ticks give 5 ms.
double Milliseconds(LONGLONG ticks) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(ticks) * 1000.0 / double(f.QuadPart);
}

// The steady part of a bench run: its last N of 2N frames, timed as the run's time for
// all frames minus its time for the first N, so the set-up and first frames (opening a clip,
// reading and preparing a picture) drop out. The host's CopyTo calls inside those frames are
// counted apart: the rest is the effect's own work.
struct SteadyPart {
    // 0 means that no steady part was measured, and PrintBench then leaves out its lines.
    int32_t frames = 0;
    LONGLONG ticks = 0, copyTicks = 0;
    int copyCalls = 0;
};

// CopyTo calls made on either image so far, and their ticks.
void CopyCounters(const HostImage& a, const HostImage& b, int& calls, LONGLONG& ticks) {
    // These are running totals, so a caller that wants one stretch must take them twice and
    // subtract.
    calls = a.copyCalls + b.copyCalls;
    ticks = a.copyTicks + b.copyTicks;
}

// `times` must not be empty, which ParseRender ensures. The fps figure comes from the median, so
// that a few slow frames don't distort it: for 4, 6, 8 and 100 ms the median is 7 and the mean
// 29.5, and the fps printed is 142.9.
void PrintBench(const std::vector<double>& times, const SteadyPart& steady, const RenderOptions& o) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("frames: %u\n", unsigned(n));
    std::printf("size: %dx%d %d-bit\n", o.width, o.height, o.bits);
    std::printf("median-ms: %.3f\n", median);
    std::printf("mean-ms: %.3f\n", sum / double(n));
    std::printf("min-ms: %.3f\n", sorted.front());
    std::printf("fps: %.1f\n", median > 0 ? 1000.0 / median : 0.0);
    // A run of a single frame has no second half; leaving here avoids dividing by zero below.
    if (steady.frames == 0) return;
    const double frameMs = Milliseconds(steady.ticks) / steady.frames;
    const double copyMs = Milliseconds(steady.copyTicks) / steady.frames;
    std::printf("steady-frames: %d\n", steady.frames);
    std::printf("steady-ms: %.3f\n", frameMs);
    std::printf("steady-fps: %.1f\n", frameMs > 0 ? 1000.0 / frameMs : 0.0);
    std::printf("copy-calls: %d\n", steady.copyCalls);
    std::printf("copy-ms: %.3f\n", copyMs);
    // What is left after the host's copying: 5.0 ms a frame with 1.2 ms of copies gives 3.8.
    std::printf("own-ms: %.3f\n", frameMs - copyMs);
}

// "25" for 25/1, "29.97" for 30000/1001.
std::string RateText(int64_t numerator, int64_t denominator) {
    // Whole rates must leave here: 25/1 would print as 25.000 below, and stripping the zeros would
    // leave "25.".
    if (numerator % denominator == 0) return std::to_string(numerator / denominator);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(numerator) / double(denominator));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    return s;
}

// Both images must have the same shape, as MakeFrames ensures. Rows are compared one at a time and
// only over their pixels, so padding bytes between rows don't count: at 720 pixels and 24 bits
// that is 2160 bytes a row.
bool SamePixels(RTFx::IImage* a, RTFx::IImage* b) {
    const size_t row = size_t(a->GetWidth()) * size_t(a->GetBitsPerPixel() / 8);
    for (int32_t y = 0; y < a->GetHeight(); ++y)
        if (std::memcmp(PixelAddress(a, 0, y), PixelAddress(b, 0, y), row) != 0) return false;
    return true;
}

// The frame files one render made; removed again unless the whole render succeeds.
class WrittenFrames {
public:
    // Runs on each early return from Render, as the list belongs to its local FrameOutput. Names
    // are stored as the user wrote them, so they are converted here for the Windows call.
    ~WrittenFrames() {
        if (!kept_)
            for (const std::wstring& f : files_) DeleteFileW(WindowsPath(f).c_str());
    }
    void Add(const std::wstring& file) { files_.push_back(file); }
    void Keep() { kept_ = true; }

private:
    std::vector<std::wstring> files_;
    bool kept_ = false;
};

}  // namespace

namespace {

// Reads --record into the effect; a show rendered into one video without --frames is
// rendered whole, and a show told another rate than it was made at says what that does.
int PrepareRecord(RenderOptions& o, Effect& effect) {
    // The record goes in first, because everything below asks the effect for its record; without
    // --record that is the one the module came with.
    if (!o.recordFile.empty()) {
        std::vector<uint8_t> record;
        if (int rc = ReadRecordFile(o.recordFile, effect.Record().size(), record)) return rc;
        if (!effect.SetRecord(record)) return Fail(1, "the module declared no parameter to hold a record");
    }
    int64_t showFrames = 0;
    const bool show = ShowLength(effect.Record(), showFrames) && showFrames > 0;
    const bool video = o.kind == OutKind::Avi || o.kind == OutKind::Stream;
    if (show && video && !o.framesGiven) {
        o.first = 0;
        // The cap keeps the frame number inside `int32_t`, while the duration below keeps the
        // show's full length. A show of 300 frames becomes frames 0 to 299 with a duration of 300.
        o.last = int32_t(std::min<int64_t>(showFrames, 10000000) - 1);
        if (o.duration < 0) o.duration = showFrames;
    }
    // Counted from frame 0 and not from `first`: --frames 50-59 gives a duration of 60, so that
    // the last frame rendered lies inside it.
    if (o.duration < 0) o.duration = int64_t(o.last) + 1;
    if (show && !o.bench) {
        const std::string note =
            OtherRateNote(SettingsFrameRate(ReadShowSettingsText()), o.rateNum, o.rateDen, showFrames);
        // Goes to stderr because stdout may be carrying the AVI stream.
        if (!note.empty()) std::fprintf(stderr, "fexhost: note: %s\n", note.c_str());
    }
    return 0;
}

// The input and target frames of the render's shape, the input drawn as --input asks.
struct Frames {
    Ref<HostFrame> input, target;
};
// Input and target get separate images of one shape, which lets SamePixels compare them row by
// row. Only the input is drawn here; rows are bottom-up unless --top-down was given.
Frames MakeFrames(const RenderOptions& o, const Picture& picture, bool isPicture, const uint8_t rgb[3]) {
    ImageShape shape;
    shape.width = o.width;
    shape.height = o.height;
    shape.bits = o.bits;
    shape.bottomUp = !o.topDown;
    Frames f{MakeHost<HostFrame>(MakeHost<HostImage>(shape)), MakeHost<HostFrame>(MakeHost<HostImage>(shape))};
    if (isPicture)
        PutPicture(f.input->Image(), picture);
    else if (o.input == L"pattern")
        DrawTestPattern(f.input->Image());
    else
        FillColour(f.input->Image(), rgb[0], rgb[1], rgb[2]);
    return f;
}

// Where the rendered frames go: numbered picture files, or one AVI into a file or stdout.
class FrameOutput {
public:
    // Comes before Write and Complete, which use the options pointer stored here; `o` must
    // therefore outlive this object. For pictures and a bench run nothing is opened.
    int Open(const RenderOptions& o, int32_t count) {
        o_ = &o;
        video_ = o.kind == OutKind::Avi || o.kind == OutKind::Stream;
        std::string error;
        if (o.kind == OutKind::Avi && !aviFile_.Create(o.out, error)) return Fail(1, error);
        if (!video_) return 0;
        // In text mode the C runtime would turn each 0x0A byte into two bytes and spoil the
        // stream, so this must happen before the writer is opened.
        if (o.kind == OutKind::Stream) _setmode(_fileno(stdout), _O_BINARY);
        ByteSink& sink = o.kind == OutKind::Avi ? static_cast<ByteSink&>(aviFile_) : standardOutput_;
        if (!avi_.Open(sink, o.width, o.height, o.bits, o.rateNum, o.rateDen, count, error)) return Fail(1, error);
        return 0;
    }
    int Write(int32_t frame, RTFx::IImage* image) {
        std::string error;
        if (video_) return avi_.Write(image, error) ? 0 : Fail(1, error);
        std::wstring path;
        bool numbered;
        // The result needs no test, as ChooseOutput has already tried the pattern with the first
        // frame.
        FramePath(o_->out, frame, path, numbered);
        if (!WritePictureFile(path, image, error)) return Fail(1, error);
        pictures_.Add(path);
        return 0;
    }
    // The AVI must be finished before Commit gives the file its final name. If either step fails,
    // the destructor of `aviFile_` discards the temporary file.
    int Complete() {
        std::string error;
        if (video_ && !avi_.Complete()) return Fail(1, "internal error: the AVI file was not completed");
        if (o_->kind == OutKind::Avi && !aviFile_.Commit(error)) return Fail(1, error);
        return 0;
    }
    // The picture files stay; until then a failure removes them.
    void Keep() { pictures_.Keep(); }

private:
    const RenderOptions* o_ = nullptr;
    bool video_ = false;
    // Both sinks are declared before the writer that is opened on one of them, so they are
    // destroyed after it.
    OutputFile aviFile_;
    StandardOutput standardOutput_;
    AviWriter avi_;
    WrittenFrames pictures_;
};

// The bench's clocks: each Render call, and the steady part of the run.
class BenchClock {
public:
    // Keeps references to the options and frames, which must outlive it. The steady part is the
    // second half of the run, rounded down: 110 frames give 55, and 11 give 5.
    BenchClock(const RenderOptions& o, int32_t count, const Frames& frames) : o_(o), frames_(frames) {
        steady_.frames = o.bench ? count / 2 : 0;
        count_ = count;
    }
    void BeforeFrame(int32_t frame) {
        // Takes the start values just before the second half begins: for 110 frames that is ahead
        // of the 56th, at index 55.
        if (steady_.frames > 0 && frame - o_.first == count_ - steady_.frames) {
            steadyStart_ = Now();
            CopyCounters(*frames_.input->Image(), *frames_.target->Image(), copyCallsStart_, copyStart_);
        }
    }
    void RenderCall(int32_t frame, LONGLONG ticks) {
        // Warm-up is counted from the first frame rendered, not from frame 0: with --frames
        // 100-299 and a warm-up of 10, frames 100 to 109 are left out.
        if (frame - o_.first >= o_.warmup) times_.push_back(Milliseconds(ticks));
    }
    // Must be called straight after the loop, since the steady time runs until this moment. It
    // turns the running copy totals into differences, so it can be called only once.
    void Print() {
        steady_.ticks = Now() - steadyStart_;
        CopyCounters(*frames_.input->Image(), *frames_.target->Image(), steady_.copyCalls, steady_.copyTicks);
        steady_.copyCalls -= copyCallsStart_;
        steady_.copyTicks -= copyStart_;
        PrintBench(times_, steady_, o_);
    }
    static LONGLONG Now() {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

private:
    const RenderOptions& o_;
    const Frames& frames_;
    int32_t count_ = 0;
    std::vector<double> times_;
    SteadyPart steady_;
    LONGLONG steadyStart_ = 0, copyStart_ = 0;
    int copyCallsStart_ = 0;
};

// Renders frames first..last into the output (or, benching, only times them); `unchanged`
// tells whether every frame came back exactly as its input.
int RenderFrames(const RenderOptions& o, Effect& effect, const Frames& frames, FrameOutput& output, BenchClock& clock,
                 bool& unchanged) {
    // One position object serves the whole run; only its frame number changes from call to call.
    auto position = MakeHost<HostPosition>();
    position->rateNumerator = o.rateNum;
    position->rateDenominator = o.rateDen;
    position->fieldMode = o.field;
    const int32_t count = o.last - o.first + 1;
    // Progress would corrupt an AVI on stdout, clutter a redirected log and disturb bench times,
    // so it is shown in none of these cases.
    const bool progress = !o.bench && o.kind != OutKind::Stream && _isatty(_fileno(stdout));
    unchanged = true;
    for (int32_t frame = o.first; frame <= o.last; ++frame) {
        // Looked at once per frame, so an interrupt takes effect after the Render call in
        // progress. Returning is enough to clean up, as the destructors in Render remove the
        // partial output.
        if (Interrupted()) return Fail(kInterruptedExitCode, "interrupted; partial output removed");
        clock.BeforeFrame(frame);
        position->frameNumber = frame;
        const LONGLONG t0 = BenchClock::Now();
        // The two clock readings enclose this call alone, so comparing and writing don't count
        // towards a frame's time.
        const RTFx::Code code = effect.Render(*frames.target.get(), frames.input.get(), *position.get());
        const LONGLONG t1 = BenchClock::Now();
        if (code != RTFx::kOk)
            return Fail(1, "Render failed with code " + std::to_string(code) + " at frame " + std::to_string(frame));
        if (o.bench) {
            clock.RenderCall(frame, t1 - t0);
            // Skips the comparison and the output, which would otherwise fall into the steady
            // part, as that is timed across whole loop passes.
            continue;
        }
        // One differing frame settles the answer, so later frames are not compared.
        if (unchanged) unchanged = SamePixels(frames.target->Image(), frames.input->Image());
        if (int rc = output.Write(frame, frames.target->Image())) return rc;
        if (progress) {
            // The carriage return makes each line overwrite the one before. For --frames 10-19,
            // frame 12 shows as "frame 12 (3 of 10)".
            std::printf("\rframe %d (%d of %d)", frame, frame - o.first + 1, count);
            std::fflush(stdout);
        }
    }
    // Catches an interrupt that came during the last frame, after the loop's own check; without it
    // the output would be completed as if nothing had happened.
    if (Interrupted()) return Fail(kInterruptedExitCode, "interrupted; partial output removed");
    if (progress) std::printf("\n");
    return 0;
}

}  // namespace

// The order matters because early steps settle options for later ones: PrepareInput may set the
// frame size, and PrepareRecord the range and duration, before the frames and output are made from
// them. Mistakes in the options or input are reported before the module is loaded. Returns 0 or
// the exit code of the step that failed.
int Render(const std::vector<std::wstring>& args) {
    RenderOptions o;
    if (int rc = ParseRender(args, o)) return rc;
    Picture picture;
    bool isPicture = false;
    uint8_t rgb[3] = {0, 0, 0};
    if (int rc = PrepareInput(o, picture, isPicture, rgb)) return rc;

    // Declared ahead of the frames, output and clock, so it is destroyed after them.
    Loaded l;
    if (int rc = LoadEffect(o.module, l)) return rc;
    Effect& effect = *l.effect;
    if (int rc = PrepareRecord(o, effect)) return rc;
    // PrepareRecord must have run, as until then the duration may still be -1.
    effect.parameters->duration = FramesDuration(o.duration, o.rateNum, o.rateDen);

    const Frames frames = MakeFrames(o, picture, isPicture, rgb);
    const int32_t count = o.last - o.first + 1;
    FrameOutput output;
    if (int rc = output.Open(o, count)) return rc;
    // Has to precede RenderFrames, whose loop looks at the flag this sets up.
    WatchForInterrupt();
    BenchClock clock(o, count, frames);
    bool unchanged = true;
    if (int rc = RenderFrames(o, effect, frames, output, clock, unchanged)) return rc;
    if (o.bench) clock.Print();
    if (int rc = output.Complete()) return rc;
    std::string error;
    // The record is read after rendering, so the file holds what the effect has at that point. A
    // failure here still removes the picture files, because Keep comes later.
    if (!o.saveRecord.empty() && !WriteFileBytes(o.saveRecord, effect.Record(), error)) return Fail(1, error);
    output.Keep();
    // Only a warning, so the exit code stays 0: an unchanged picture can be what the record asks
    // for. A bench run compares nothing and must not reach this text.
    if (!o.bench && unchanged)
        Warn("the effect left every frame exactly as its input" + LikelyCauseOfNoChange(effect.Record()));
    // A stream gets no summary, since stdout holds the AVI data, and a bench run has printed its
    // own figures. The two escaped bytes below are the multiplication sign in UTF-8, as in
    // 720×480.
    if (o.kind == OutKind::Pictures || o.kind == OutKind::Avi) {
        std::printf("wrote %d frame%s to %s (%d\xC3\x97%d, %s fps)\n", count, count == 1 ? "" : "s",
                    Utf8(o.out).c_str(), o.width, o.height, RateText(o.rateNum, o.rateDen).c_str());
    }
    return 0;
}

}  // namespace fexhost
