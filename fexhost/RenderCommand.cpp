// fexhost render: frames of an effect into picture files, an AVI file or an AVI stream.
#include "AviWriter.h"
#include "CommandLine.h"
#include "CommandSupport.h"
#include "FrameSource.h"
#include "HostPath.h"
#include "ImageFile.h"
#include "OutputFile.h"
#include "RecordFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>

namespace fexhost {

namespace {

// Decides where frames go: nowhere, one file each, one AVI file that is renamed when complete, or
// an AVI stream on standard output.
enum class OutKind { Bench, Pictures, Avi, Stream };

// The defaults hold until an option replaces them. A duration of -1 means none was given, and
// Render settles it once the record is known; sizeGiven and framesGiven tell a typed value from a
// default, because a picture may set the size and a show the frame range.
struct RenderOptions {
    std::wstring module, recordFile, saveRecord, input = L"pattern", out;
    bool bench = false, sizeGiven = false, topDown = false, framesGiven = false;
    int32_t width = 720, height = 480, bits = 24, first = 0, last = 0, field = -1;
    int64_t rateNum = 30000, rateDen = 1001, duration = -1, warmup = 10;
    OutKind kind = OutKind::Bench;
};

// Ignores case and needs at least one character before the ending, so A.AVI matches ".avi" but a
// bare .avi does not.
bool EndsWith(const std::wstring& text, const wchar_t* end) {
    const size_t n = std::wcslen(end);
    return text.size() > n && _wcsicmp(text.c_str() + text.size() - n, end) == 0;
}

std::string SizeLimitText() {
    return "each 1 to " + std::to_string(kMaxFrameSide) + ", the largest frame the effects render";
}

// Returns 0 to go on; Render hands any other value back as its own result. Checks that involve
// several options wait until all are read, so the order on the command line does not matter.
int ParseRender(const std::vector<std::wstring>& args, RenderOptions& o) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "render needs a MODULE");
    o.module = args[1];
    // Makes a setter that stores the text unchanged. It refers to a member of `o`, which outlives
    // the option table, and its empty string means no error.
    auto text = [](std::wstring& field) {
        return [&field](const std::wstring& v) {
            field = v;
            return std::string();
        };
    };
    const std::vector<Option> options = {
        {L"--record", true, text(o.recordFile)},
        {L"--save-record", true, text(o.saveRecord)},
        {L"--input", true, text(o.input)},
        {L"--out", true, text(o.out)},
        {L"--top-down", false,
         [&](const std::wstring&) {
             o.topDown = true;
             return std::string();
         }},
        {L"--bench", false,
         [&](const std::wstring&) {
             o.bench = true;
             return std::string();
         }},
        {L"--size", true,
         [&](const std::wstring& v) {
             if (!ParseSize(v, o.width, o.height)) return "bad size '" + Utf8(v) + "' (WxH, " + SizeLimitText() + ")";
             o.sizeGiven = true;
             return std::string();
         }},
        {L"--bits", true,
         [&](const std::wstring& v) {
             int64_t n = 0;
             // The range alone would let 25 to 31 through.
             if (!ParseInteger(v, 24, 32, n) || (n != 24 && n != 32)) return "bad bits '" + Utf8(v) + "' (24 or 32)";
             o.bits = int32_t(n);
             return std::string();
         }},
        {L"--frames", true,
         [&](const std::wstring& v) {
             if (!ParseFrames(v, o.first, o.last)) return "bad frame range '" + Utf8(v) + "' (A or A-B, 0 <= A <= B)";
             o.framesGiven = true;
             return std::string();
         }},
        {L"--field", true,
         [&](const std::wstring& v) {
             int64_t n = 0;
             if (!ParseInteger(v, -1, 2, n)) return "bad field '" + Utf8(v) + "' (-1, 0, 1 or 2)";
             o.field = int32_t(n);
             return std::string();
         }},
        {L"--rate", true,
         [&](const std::wstring& v) {
             if (!ParseRate(v, o.rateNum, o.rateDen)) return "bad rate '" + Utf8(v) + "' (NUM/DEN, both positive)";
             return std::string();
         }},
        {L"--duration", true,
         [&](const std::wstring& v) {
             if (!ParseInteger(v, 0, 100000000, o.duration))
                 return "bad duration '" + Utf8(v) + "' (frames, 0 or more)";
             return std::string();
         }},
        {L"--warmup", true,
         [&](const std::wstring& v) {
             if (!ParseInteger(v, 0, 100000, o.warmup)) return "bad warm-up count '" + Utf8(v) + "'";
             return std::string();
         }},
    };
    const std::string error = ApplyOptions(args, 2, options, "render");
    if (!error.empty()) return Fail(2, error);
    // Equal values mean that both were given or neither was.
    if (o.bench == !o.out.empty()) return Fail(2, "render needs exactly one of --out PATTERN and --bench");
    if (o.bench && !o.framesGiven) {
        o.first = 0;
        // Leaves 100 timed frames after the warm-up: the default of 10 gives frames 0 to 109.
        o.last = int32_t(o.warmup) + 99;
    }
    // At least one timed frame must remain, as PrintBench takes the smallest time and divides by
    // their number. The sum is done in 64 bits so that a wide range cannot overflow.
    if (o.bench && int64_t(o.last) - o.first + 1 <= o.warmup)
        return Fail(2, "--bench needs more frames than the " + std::to_string(o.warmup) + " warm-up frames");
    if (o.bench) return 0;
    if (o.out == L"-") {
        o.kind = OutKind::Stream;
    } else if (EndsWith(o.out, L".avi")) {
        o.kind = OutKind::Avi;
    } else if (EndsWith(o.out, L".mp4") || EndsWith(o.out, L".mkv") || EndsWith(o.out, L".mov")) {
        // Under Wine this is a Windows program; the launcher bin/fexhost runs the Linux ffmpeg.
        return Fail(2, "--out " + Utf8(o.out) +
                           ": video files are encoded by ffmpeg through the bin/fexhost "
                           "launcher; fexhost.exe itself writes .avi, or an AVI stream with --out -");
    } else {
        o.kind = OutKind::Pictures;
        std::wstring path;
        bool numbered = false;
        // A trial with the first frame number finds a bad pattern before anything is loaded, and
        // gives a real name for the extension test below.
        if (!FramePath(o.out, o.first, path, numbered)) return Fail(2, "bad output pattern '" + Utf8(o.out) + "'");
        if (!numbered && o.last != o.first) return Fail(2, "--out needs %04d in its name for more than one frame");
        if (!KnownPictureExtension(path)) return Fail(2, "--out must name a .bmp, .tga or .avi file");
    }
    return 0;
}

// Fills the input image as --input asks; may set the frame size from a picture file.
int PrepareInput(RenderOptions& o, Picture& picture, bool& isPicture, uint8_t rgb[3]) {
    // Only a picture file is read here; for a pattern or a colour, Render draws the input once the
    // images exist.
    isPicture = false;
    if (o.input == L"pattern") return 0;
    if (o.input.compare(0, 7, L"colour:") == 0) {
        if (!ParseColour(o.input, rgb[0], rgb[1], rgb[2]))
            return Fail(2, "bad colour '" + Utf8(o.input) + "' (colour:RRGGBB)");
        return 0;
    }
    // An unusable name is a usage error with code 2, while a file that fails to read below gives
    // code 1.
    if (!KnownPictureExtension(o.input))
        return Fail(2, "bad input '" + Utf8(o.input) + "' (colour:RRGGBB, pattern, .bmp or .tga file)");
    std::string error;
    if (!ReadPictureFile(o.input, picture, error)) return Fail(1, error);
    isPicture = true;
    // A picture is never scaled, so a --size that disagrees with it is refused.
    if (o.sizeGiven && (o.width != picture.width || o.height != picture.height))
        return Fail(2, "input " + Utf8(o.input) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + ", not the --size given");
    if (picture.width > kMaxFrameSide || picture.height > kMaxFrameSide)
        return Fail(2, "input " + Utf8(o.input) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + "; frames are " + SizeLimitText());
    // From here on the picture sets the size of both the input and the output frames.
    o.width = picture.width;
    o.height = picture.height;
    return 0;
}

// At 10,000,000 ticks a second, 25,000 ticks are 2.5 ms. The ticks become double before the
// multiplication, which therefore cannot overflow an integer.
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
    // Zero means there is no steady part: the run is no bench, or it has a single frame.
    int32_t frames = 0;
    LONGLONG ticks = 0, copyTicks = 0;
    int copyCalls = 0;
};

// CopyTo calls made on either image so far, and their ticks.
void CopyCounters(const HostImage& a, const HostImage& b, int& calls, LONGLONG& ticks) {
    calls = a.copyCalls + b.copyCalls;
    ticks = a.copyTicks + b.copyTicks;
}

// `times` holds the frames after the warm-up and must not be empty. The steady figures come from a
// separate measurement over the second half of all frames, so the two groups need not agree.
void PrintBench(const std::vector<double>& times, const SteadyPart& steady, const RenderOptions& o) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count takes the mean of the middle two: 2, 3, 4 and 10 ms give 3.5, where the mean
    // of all is 4.75.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("frames: %u\n", unsigned(n));
    std::printf("size: %dx%d %d-bit\n", o.width, o.height, o.bits);
    std::printf("median-ms: %.3f\n", median);
    std::printf("mean-ms: %.3f\n", sum / double(n));
    std::printf("min-ms: %.3f\n", sorted.front());
    std::printf("fps: %.1f\n", median > 0 ? 1000.0 / median : 0.0);
    if (steady.frames == 0) return;
    // This span covers everything the loop does between frames as well, not just the Render calls.
    const double frameMs = Milliseconds(steady.ticks) / steady.frames;
    const double copyMs = Milliseconds(steady.copyTicks) / steady.frames;
    std::printf("steady-frames: %d\n", steady.frames);
    std::printf("steady-ms: %.3f\n", frameMs);
    std::printf("steady-fps: %.1f\n", frameMs > 0 ? 1000.0 / frameMs : 0.0);
    std::printf("copy-calls: %d\n", steady.copyCalls);
    std::printf("copy-ms: %.3f\n", copyMs);
    // Copying happens inside the measured span, so subtracting it leaves the remainder.
    std::printf("own-ms: %.3f\n", frameMs - copyMs);
}

// "25" for 25/1, "29.97" for 30000/1001.
std::string RateText(int64_t numerator, int64_t denominator) {
    if (numerator % denominator == 0) return std::to_string(numerator / denominator);
    char text[32];
    // 30000/1001 prints as 29.970, and the loop below drops the last zero.
    std::snprintf(text, sizeof text, "%.3f", double(numerator) / double(denominator));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    return s;
}

// Both images must have the same size and depth. Rows are compared one by one over their pixel
// bytes only, 2160 for 720 pixels of 24 bits, so padding at the end of a row has no say.
bool SamePixels(RTFx::IImage* a, RTFx::IImage* b) {
    const size_t row = size_t(a->GetWidth()) * size_t(a->GetBitsPerPixel() / 8);
    for (int32_t y = 0; y < a->GetHeight(); ++y)
        if (std::memcmp(PixelAddress(a, 0, y), PixelAddress(b, 0, y), row) != 0) return false;
    return true;
}

// The frame files one render made; removed again unless the whole render succeeds.
class WrittenFrames {
public:
    // Runs on every return from Render, so a failure at any frame also removes the files of the
    // frames before it.
    ~WrittenFrames() {
        if (!kept_)
            for (const std::wstring& f : files_) DeleteFileW(WindowsPath(f).c_str());
    }
    void Add(const std::wstring& file) { files_.push_back(file); }
    void Keep() { kept_ = true; }

private:
    // Holds the names as the pattern gave them; the destructor converts each one to a Windows
    // path.
    std::vector<std::wstring> files_;
    bool kept_ = false;
};

}  // namespace

// Settles the options and the input, loads the effect and its record, then renders frame by frame
// into the chosen output. Outputs are locals whose destructors undo unfinished work, so an error
// can simply return; Commit and Keep at the end are what make the files stay.
int Render(const std::vector<std::wstring>& args) {
    RenderOptions o;
    if (int rc = ParseRender(args, o)) return rc;
    Picture picture;
    bool isPicture = false;
    uint8_t rgb[3] = {0, 0, 0};
    if (int rc = PrepareInput(o, picture, isPicture, rgb)) return rc;

    Loaded l;
    if (int rc = LoadEffect(o.module, l)) return rc;
    Effect& effect = *l.effect;
    if (!o.recordFile.empty()) {
        std::vector<uint8_t> record;
        if (int rc = ReadRecordFile(o.recordFile, effect.Record().size(), record)) return rc;
        if (!effect.SetRecord(record)) return Fail(1, "the module declared no parameter to hold a record");
    }
    // A show rendered into one video without --frames is rendered whole.
    int64_t showFrames = 0;
    const bool video = o.kind == OutKind::Avi || o.kind == OutKind::Stream;
    // Needs the record in place, so it follows SetRecord. An explicit --frames switches this off,
    // and an explicit --duration is kept.
    if (video && !o.framesGiven && ShowLength(effect.Record(), showFrames) && showFrames > 0) {
        o.first = 0;
        // Frames count from 0, so a show of 250 ends at frame 249. The cap of 10,000,000 frames
        // also keeps the value within 32 bits.
        o.last = int32_t(std::min<int64_t>(showFrames, 10000000) - 1);
        if (o.duration < 0) o.duration = showFrames;
    }
    // Otherwise the effect is taken to end with the last frame rendered: --frames 10-19 gives a
    // duration of 20.
    if (o.duration < 0) o.duration = int64_t(o.last) + 1;

    ImageShape shape;
    shape.width = o.width;
    shape.height = o.height;
    shape.bits = o.bits;
    shape.bottomUp = !o.topDown;
    // Input and target share one shape, which SamePixels relies on.
    auto input = MakeHost<HostFrame>(MakeHost<HostImage>(shape));
    auto target = MakeHost<HostFrame>(MakeHost<HostImage>(shape));
    if (isPicture)
        PutPicture(input->Image(), picture);
    else if (o.input == L"pattern")
        DrawTestPattern(input->Image());
    else
        FillColour(input->Image(), rgb[0], rgb[1], rgb[2]);

    auto position = MakeHost<HostPosition>();
    position->rateNumerator = o.rateNum;
    position->rateDenominator = o.rateDen;
    position->fieldMode = o.field;
    effect.parameters->duration = FramesDuration(o.duration, o.rateNum, o.rateDen);

    const int32_t count = o.last - o.first + 1;
    std::string error;
    OutputFile aviFile;
    StandardOutput standardOutput;
    AviWriter avi;
    // The temporary file has to be open before the AVI writer is given its sink.
    if (o.kind == OutKind::Avi && !aviFile.Create(o.out, error)) return Fail(1, error);
    if (video) {
        // In text mode the C runtime would turn each 0x0A byte into two; binary mode keeps what
        // goes through stdout unchanged.
        if (o.kind == OutKind::Stream) _setmode(_fileno(stdout), _O_BINARY);
        ByteSink& sink = o.kind == OutKind::Avi ? static_cast<ByteSink&>(aviFile) : standardOutput;
        if (!avi.Open(sink, o.width, o.height, o.bits, o.rateNum, o.rateDen, count, error)) return Fail(1, error);
    }
    WrittenFrames frames;
    // The flag is polled once a frame, so Ctrl-C lets the current frame finish and then leaves
    // through the normal clean-up.
    WatchForInterrupt();

    // A stream needs standard output for its own bytes, and a redirected output would only collect
    // carriage returns.
    const bool progress = !o.bench && o.kind != OutKind::Stream && _isatty(_fileno(stdout));
    std::vector<double> times;
    SteadyPart steady;
    steady.frames = o.bench ? count / 2 : 0;
    LONGLONG steadyStart = 0, copyStart = 0;
    int copyCallsStart = 0;
    bool unchanged = true;
    for (int32_t frame = o.first; frame <= o.last; ++frame) {
        if (Interrupted()) return Fail(kInterruptedExitCode, "interrupted; partial output removed");
        // With 110 frames the steady half is 55, so the clock starts just before the 56th frame
        // and runs to the end of the loop.
        if (steady.frames > 0 && frame - o.first == count - steady.frames) {
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            steadyStart = now.QuadPart;
            // The images count from their creation, so the values so far are kept and subtracted
            // after the loop.
            CopyCounters(*input->Image(), *target->Image(), copyCallsStart, copyStart);
        }
        position->frameNumber = frame;
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        // Only this call lies between the two clock readings; writing and comparing frames are not
        // timed.
        const RTFx::Code code = effect.Render(*target.get(), input.get(), *position.get());
        QueryPerformanceCounter(&t1);
        if (code != RTFx::kOk)
            return Fail(1, "Render failed with code " + std::to_string(code) + " at frame " + std::to_string(frame));
        if (o.bench) {
            // Warm-up frames are rendered but not recorded. With the default of 10, the first
            // stored time is that of the 11th frame.
            if (frame - o.first >= o.warmup) times.push_back(Milliseconds(t1.QuadPart - t0.QuadPart));
            continue;
        }
        // One changed frame settles the question, so later frames skip the comparison.
        if (unchanged) unchanged = SamePixels(target->Image(), input->Image());
        if (video) {
            if (!avi.Write(target->Image(), error)) return Fail(1, error);
        } else {
            std::wstring path;
            bool numbered;
            FramePath(o.out, frame, path, numbered);
            if (!WritePictureFile(path, target->Image(), error)) return Fail(1, error);
            // Added only after a successful write, so the list names complete files.
            frames.Add(path);
        }
        if (progress) {
            std::printf("\rframe %d (%d of %d)", frame, frame - o.first + 1, count);
            // The line has no newline, so without a flush it could stay in the buffer.
            std::fflush(stdout);
        }
    }
    // Catches an interrupt during the last frame, after which the loop does not test the flag
    // again.
    if (Interrupted()) return Fail(kInterruptedExitCode, "interrupted; partial output removed");
    if (progress) std::printf("\n");
    if (o.bench) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        steady.ticks = now.QuadPart - steadyStart;
        CopyCounters(*input->Image(), *target->Image(), steady.copyCalls, steady.copyTicks);
        steady.copyCalls -= copyCallsStart;
        steady.copyTicks -= copyStart;
        PrintBench(times, steady, o);
    }
    // Tested before Commit, so an incomplete AVI never takes the final name; the return deletes
    // its temporary file.
    if (video && !avi.Complete()) return Fail(1, "internal error: the AVI file was not completed");
    if (o.kind == OutKind::Avi && !aviFile.Commit(error)) return Fail(1, error);
    // Written before Keep, so a failure here still removes the picture files, whereas an AVI has
    // already been committed.
    if (!o.saveRecord.empty() && !WriteFileBytes(o.saveRecord, effect.Record(), error)) return Fail(1, error);
    frames.Keep();
    // Only a warning: the frames are kept and the command still succeeds. The record is examined
    // for a likely reason to add to the message.
    if (!o.bench && unchanged)
        Warn("the effect left every frame exactly as its input" + LikelyCauseOfNoChange(effect.Record()));
    // A stream prints no summary, because the text would end up in the AVI data.
    if (o.kind == OutKind::Pictures || o.kind == OutKind::Avi) {
        std::printf("wrote %d frame%s to %s (%d\xC3\x97%d, %s fps)\n", count, count == 1 ? "" : "s",
                    Utf8(o.out).c_str(), o.width, o.height, RateText(o.rateNum, o.rateDen).c_str());
    }
    return 0;
}

}  // namespace fexhost
