#include "Commands.h"

#include "AviWriter.h"
#include "CommandLine.h"
#include "Effect.h"
#include "FrameSource.h"
#include "HostPath.h"
#include "ImageFile.h"
#include "MessageBoxAnswerer.h"
#include "RecordFields.h"

#include <algorithm>
#include <cstdio>
#include <io.h>

namespace fexhost {

namespace {

const char* const kInfoUsage =
    "  fexhost info MODULE [--interactive]\n"
    "      prints name:, category:, version:, effect-id:, certificate:, parameter: and\n"
    "      record-size: lines\n";
const char* const kRenderUsage =
    "  fexhost render MODULE [--record FILE] [--save-record FILE]\n"
    "          [--input colour:RRGGBB|pattern|FILE.bmp|FILE.tga] [--size WxH] [--bits 24|32]\n"
    "          [--top-down] [--frames A[-B]] [--field -1|0|1|2] [--rate NUM/DEN]\n"
    "          [--duration N] [--warmup N] [--interactive] (--out PATTERN | --bench)\n"
    "      renders frames A..B (default 0) into BMP or Targa files by PATTERN's extension;\n"
    "      %04d in PATTERN is the frame number; a PATTERN ending in .avi writes all frames\n"
    "      into one uncompressed AVI file at the --rate. Without --record the record is the\n"
    "      module's default value; a show file (.pgx) is padded to the show record's size;\n"
    "      --save-record writes the record after rendering.\n"
    "      Defaults: --input pattern --size 720x480 --bits 24, bottom-up, --rate 30000/1001,\n"
    "      --field -1, --duration the number of frames up to B. A picture input sets the size.\n"
    "      --bench renders in memory, frames 0-109 unless given; the first --warmup frames\n"
    "      (default 10) are not timed; it prints frames:, size:, median-ms:, mean-ms:, min-ms:\n"
    "      and fps: (1000 / median-ms) lines, timing the effect's Render calls alone.\n";
const char* const kRecordUsage =
    "  fexhost record MODULE [--from FILE] [--set NAME=VALUE]... [--interactive]\n"
    "          (--out FILE | --print)\n"
    "      creates (from the module's default), edits or prints a Plateon (532 bytes) or\n"
    "      Keyloom (560 bytes) record. Fields: path (text), placement (L,T,R,B), opacity\n"
    "      (Plateon); kind, key (R,G,B; also sets the key-set byte), transparency,\n"
    "      tolerance (both tolerance fields), smoothing, loop, hold (0/1) (Keyloom).\n";
const char* const kUiUsage =
    "  fexhost ui MODULE --record FILE [--sample FILE.bmp|FILE.tga|none] [--rate NUM/DEN]\n"
    "         [--duration FRAMES]\n"
    "      opens the effect's settings window (ShowCustomUI) over the record in FILE (the\n"
    "      module's default when FILE does not exist yet; a show file .pgx is padded to the\n"
    "      show record's 4096 bytes) with a sample frame: the picture, the 720x480 test\n"
    "      pattern when not given, or none; the position has the rate (default 30000/1001)\n"
    "      and the effect lasts FRAMES (default 300). Prints result: ok or result: cancel;\n"
    "      on OK (Panoglide: apply) the record is written back to FILE.\n";
const char* const kCommonUsage =
    "A message box a module opens during info, render or record is answered with its default\n"
    "button and printed on stderr as 'Title: text'; --interactive leaves it to a person.\n"
    "Options take their value as --opt VALUE or --opt=VALUE. Paths may be Windows or Unix\n"
    "paths. Exit codes: 0 done, 1 failed, 2 bad command line, 130 interrupted.\n";

}  // namespace

const char* const kVersion = "fexhost " FEXHOST_VERSION "\n";

std::string Usage() {
    return std::string("usage:\n") + kInfoUsage + kRenderUsage + kRecordUsage + kUiUsage + kCommonUsage;
}

namespace {

struct Failure {
    int code;
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "fexhost: %s\n", message.c_str());
    return code;
}

// A loaded module with one effect object, initialised and with its parameters declared.
struct Loaded {
    std::shared_ptr<Module> module;
    Registration registration;
    std::unique_ptr<Effect> effect;
};

int LoadEffect(const std::wstring& path, Loaded& out) {
    std::string error;
    out.module = Module::Load(path, error);
    if (!out.module) return Fail(1, error);
    out.registration = RegisterModule(*out.module);
    if (out.registration.code != RTFx::kOk)
        return Fail(1, "registerEffects failed with code " + std::to_string(out.registration.code));
    out.effect = Effect::Create(out.module, error);
    if (!out.effect) return Fail(1, error);
    const RTFx::Code init = out.effect->Initialize();
    if (init != RTFx::kOk) return Fail(1, "Initialize failed with code " + std::to_string(init));
    const RTFx::Code define = out.effect->DefineParameters();
    if (define != RTFx::kOk) return Fail(1, "DefineParameters failed with code " + std::to_string(define));
    return 0;
}

// Reads a record file that must be exactly as long as the module's record. A show file
// (it starts with the show magic in either byte order) is shorter than the show effect's
// record and is padded with zeros, as the effect's own record is.
int ReadRecordFile(const std::wstring& path, size_t size, std::vector<uint8_t>& out) {
    std::string error;
    if (!ReadFileBytes(path, out, error)) return Fail(1, error);
    const bool show = out.size() >= 2 && ((out[0] == 0x34 && out[1] == 0x12) || (out[0] == 0x12 && out[1] == 0x34));
    if (show && out.size() < size) out.resize(size, 0);
    if (out.size() != size)
        return Fail(1, "record file " + Utf8(path) + " is " + std::to_string(out.size()) +
                           " bytes; the module's record is " + std::to_string(size) + " bytes");
    return 0;
}

// Text on one line: control characters shown as escapes.
std::string OneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) { char e[8]; std::snprintf(e, sizeof e, "\\x%02X", c); out += e; }
        else out += char(c);
    }
    return out;
}

int Info(const std::vector<std::wstring>& args) {
    if (args.size() != 2) return Fail(2, "info takes exactly one MODULE");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    const HostDescriptor& d = *l.registration.descriptor.get();
    std::printf("name: %s\n", Utf8(d.name).c_str());
    std::printf("category: %s\n", Utf8(d.category).c_str());
    std::printf("version: %s\n", Utf8(d.version).c_str());
    std::printf("effect-id: {%s}\n", d.effectIdSet ? GuidText(d.effectId).c_str() : "");
    const char* certificate = l.effect->Certificate();
    std::printf("certificate: %s\n", certificate ? OneLine(certificate).c_str() : "");
    for (const auto& p : l.effect->parameters->parameters) std::printf("parameter: %s\n", Utf8(p->name).c_str());
    std::printf("record-size: %u\n", unsigned(l.effect->Record().size()));
    return 0;
}

struct RenderOptions {
    std::wstring module, recordFile, saveRecord, input = L"pattern", out;
    bool bench = false, sizeGiven = false, topDown = false, framesGiven = false;
    int32_t width = 720, height = 480, bits = 24, first = 0, last = 0, field = -1;
    int64_t rateNum = 30000, rateDen = 1001, duration = -1, warmup = 10;
};

int ParseRender(const std::vector<std::wstring>& args, RenderOptions& o) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "render needs a MODULE");
    o.module = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        auto value = [&](std::wstring& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::wstring v;
        if (a == L"--top-down") { o.topDown = true; continue; }
        if (a == L"--bench") { o.bench = true; continue; }
        if (a != L"--record" && a != L"--save-record" && a != L"--input" && a != L"--size" && a != L"--bits" &&
            a != L"--frames" && a != L"--field" && a != L"--rate" && a != L"--duration" && a != L"--out" &&
            a != L"--warmup")
            return Fail(2, "render: unknown option " + Utf8(a));
        if (!value(v)) return Fail(2, "render: " + Utf8(a) + " needs a value");
        int64_t n = 0;
        if (a == L"--record") o.recordFile = v;
        else if (a == L"--save-record") o.saveRecord = v;
        else if (a == L"--input") o.input = v;
        else if (a == L"--out") o.out = v;
        else if (a == L"--size") {
            if (!ParseSize(v, o.width, o.height)) return Fail(2, "bad size '" + Utf8(v) + "' (WxH, 1..16384 each)");
            o.sizeGiven = true;
        } else if (a == L"--bits") {
            if (!ParseInteger(v, 24, 32, n) || (n != 24 && n != 32)) return Fail(2, "bad bits '" + Utf8(v) + "' (24 or 32)");
            o.bits = int32_t(n);
        } else if (a == L"--frames") {
            if (!ParseFrames(v, o.first, o.last)) return Fail(2, "bad frame range '" + Utf8(v) + "' (A or A-B, 0 <= A <= B)");
            o.framesGiven = true;
        } else if (a == L"--field") {
            if (!ParseInteger(v, -1, 2, n)) return Fail(2, "bad field '" + Utf8(v) + "' (-1, 0, 1 or 2)");
            o.field = int32_t(n);
        } else if (a == L"--rate") {
            if (!ParseRate(v, o.rateNum, o.rateDen)) return Fail(2, "bad rate '" + Utf8(v) + "' (NUM/DEN, both positive)");
        } else if (a == L"--duration") {
            if (!ParseInteger(v, 0, 100000000, o.duration)) return Fail(2, "bad duration '" + Utf8(v) + "' (frames, 0 or more)");
        } else if (a == L"--warmup") {
            if (!ParseInteger(v, 0, 100000, o.warmup)) return Fail(2, "bad warm-up count '" + Utf8(v) + "'");
        }
    }
    if (o.bench == !o.out.empty()) return Fail(2, "render needs exactly one of --out PATTERN and --bench");
    if (o.bench && !o.framesGiven) {
        o.first = 0;
        o.last = int32_t(o.warmup) + 99;
    }
    if (o.bench && int64_t(o.last) - o.first + 1 <= o.warmup)
        return Fail(2, "--bench needs more frames than the " + std::to_string(o.warmup) + " warm-up frames");
    if (o.duration < 0) o.duration = int64_t(o.last) + 1;
    if (!o.bench) {
        std::wstring path;
        bool numbered = false;
        if (!FramePath(o.out, o.first, path, numbered)) return Fail(2, "bad output pattern '" + Utf8(o.out) + "'");
        const bool avi = o.out.size() > 4 && _wcsicmp(o.out.c_str() + o.out.size() - 4, L".avi") == 0;
        if (!numbered && !avi && o.last != o.first) return Fail(2, "--out needs %04d in its name for more than one frame");
        if (!avi && !KnownPictureExtension(path)) return Fail(2, "--out must name a .bmp, .tga or .avi file");
    }
    return 0;
}

// Fills the input image as --input asks; may set the frame size from a picture file.
int PrepareInput(RenderOptions& o, Picture& picture, bool& isPicture, uint8_t rgb[3]) {
    isPicture = false;
    if (o.input == L"pattern") return 0;
    if (o.input.compare(0, 7, L"colour:") == 0) {
        if (!ParseColour(o.input, rgb[0], rgb[1], rgb[2])) return Fail(2, "bad colour '" + Utf8(o.input) + "' (colour:RRGGBB)");
        return 0;
    }
    if (!KnownPictureExtension(o.input)) return Fail(2, "bad input '" + Utf8(o.input) + "' (colour:RRGGBB, pattern, .bmp or .tga file)");
    std::string error;
    if (!ReadPictureFile(o.input, picture, error)) return Fail(1, error);
    isPicture = true;
    if (o.sizeGiven && (o.width != picture.width || o.height != picture.height))
        return Fail(2, "input " + Utf8(o.input) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + ", not the --size given");
    o.width = picture.width;
    o.height = picture.height;
    return 0;
}

double Milliseconds(LONGLONG ticks) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(ticks) * 1000.0 / double(f.QuadPart);
}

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

    ImageShape shape;
    shape.width = o.width;
    shape.height = o.height;
    shape.bits = o.bits;
    shape.bottomUp = !o.topDown;
    auto input = MakeHost<HostFrame>(MakeHost<HostImage>(shape));
    auto target = MakeHost<HostFrame>(MakeHost<HostImage>(shape));
    if (isPicture) PutPicture(input->Image(), picture);
    else if (o.input == L"pattern") DrawTestPattern(input->Image());
    else FillColour(input->Image(), rgb[0], rgb[1], rgb[2]);

    auto position = MakeHost<HostPosition>();
    position->rateNumerator = o.rateNum;
    position->rateDenominator = o.rateDen;
    position->fieldMode = o.field;
    effect.parameters->duration = FramesDuration(o.duration, o.rateNum, o.rateDen);

    const bool progress = !o.bench && _isatty(_fileno(stdout));
    const int32_t count = o.last - o.first + 1;
    std::vector<double> times;
    const bool toAvi = !o.bench && o.out.size() > 4 && _wcsicmp(o.out.c_str() + o.out.size() - 4, L".avi") == 0;
    AviWriter avi;
    if (toAvi) {
        std::string error;
        if (!avi.Open(o.out, o.width, o.height, o.bits, o.rateNum, o.rateDen, error)) return Fail(1, error);
    }
    for (int32_t frame = o.first; frame <= o.last; ++frame) {
        position->frameNumber = frame;
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        const RTFx::Code code = effect.Render(*target.get(), input.get(), *position.get());
        QueryPerformanceCounter(&t1);
        if (code != RTFx::kOk) return Fail(1, "Render failed with code " + std::to_string(code) + " at frame " + std::to_string(frame));
        if (o.bench) {
            if (frame - o.first >= o.warmup) times.push_back(Milliseconds(t1.QuadPart - t0.QuadPart));
            continue;
        }
        std::string error;
        if (toAvi) {
            if (!avi.Write(target->Image(), error)) return Fail(1, error);
        } else {
            std::wstring path;
            bool numbered;
            FramePath(o.out, frame, path, numbered);
            if (!WritePictureFile(path, target->Image(), error)) return Fail(1, error);
        }
        if (progress) {
            std::printf("\rframe %d (%d of %d)", frame, frame - o.first + 1, count);
            std::fflush(stdout);
        }
    }
    if (progress) std::printf("\n");
    if (o.bench) {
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
    }
    if (!o.saveRecord.empty()) {
        std::string error;
        if (!WriteFileBytes(o.saveRecord, effect.Record(), error)) return Fail(1, error);
    }
    return 0;
}

int Record(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "record needs a MODULE");
    std::wstring from, out;
    bool print = false;
    std::vector<std::wstring> sets;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        if (a == L"--print") { print = true; continue; }
        if (a != L"--from" && a != L"--set" && a != L"--out") return Fail(2, "record: unknown option " + Utf8(a));
        if (i + 1 >= args.size()) return Fail(2, "record: " + Utf8(a) + " needs a value");
        const std::wstring& v = args[++i];
        if (a == L"--from") from = v;
        else if (a == L"--out") out = v;
        else sets.push_back(v);
    }
    if (out.empty() && !print) return Fail(2, "record needs --out FILE or --print");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    std::vector<uint8_t> record = l.effect->Record();
    RecordKind kind;
    std::string error;
    if (!RecordKindOfSize(record.size(), kind, error)) return Fail(1, "the module's record: " + error);
    if (!from.empty())
        if (int rc = ReadRecordFile(from, record.size(), record)) return rc;
    for (const std::wstring& s : sets) {
        const size_t eq = s.find(L'=');
        if (eq == std::wstring::npos || eq == 0) return Fail(2, "--set needs NAME=VALUE, not '" + Utf8(s) + "'");
        if (!SetRecordField(record, Utf8(s.substr(0, eq)), s.substr(eq + 1), error)) return Fail(2, error);
    }
    if (!out.empty() && !WriteFileBytes(out, record, error)) return Fail(1, error);
    if (print) std::fputs(PrintRecord(record).c_str(), stdout);
    return 0;
}

int Ui(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "ui needs a MODULE");
    std::wstring recordFile, sample;
    auto position = MakeHost<HostPosition>();
    int64_t duration = 300;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        if (a != L"--record" && a != L"--sample" && a != L"--rate" && a != L"--duration")
            return Fail(2, "ui: unknown option " + Utf8(a));
        if (i + 1 >= args.size()) return Fail(2, "ui: " + Utf8(a) + " needs a value");
        const std::wstring& v = args[++i];
        if (a == L"--rate") {
            if (!ParseRate(v, position->rateNumerator, position->rateDenominator))
                return Fail(2, "bad rate '" + Utf8(v) + "' (NUM/DEN)");
        } else if (a == L"--duration") {
            if (!ParseInteger(v, 1, 100000000, duration)) return Fail(2, "bad duration '" + Utf8(v) + "' (frames, 1 or more)");
        } else {
            (a == L"--record" ? recordFile : sample) = v;
        }
    }
    if (recordFile.empty()) return Fail(2, "ui needs --record FILE");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    if (!l.effect->customUI) return Fail(1, "the effect has no custom user interface");
    const std::wstring recordPath = WindowsPath(recordFile);
    if (GetFileAttributesW(recordPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::vector<uint8_t> record;
        if (int rc = ReadRecordFile(recordPath, l.effect->Record().size(), record)) return rc;
        l.effect->SetRecord(record);
    }

    auto services = MakeHost<HostServices>();
    auto callback = MakeHost<HostCustomUICallback>();
    std::string error;
    if (sample.empty()) {
        callback->sample = MakeHost<HostImage>(ImageShape{720, 480, 24, true, 0});
        DrawTestPattern(callback->sample.get());
    } else if (sample != L"none") {
        Picture picture;
        if (!ReadPictureFile(WindowsPath(sample), picture, error)) return Fail(1, error);
        callback->sample = MakeHost<HostImage>(ImageShape{picture.width, picture.height, 24, true, 0});
        PutPicture(callback->sample.get(), picture);
    }
    l.effect->parameters->duration = FramesDuration(duration, position->rateNumerator, position->rateDenominator);
    const BOOL ok = l.effect->customUI->ShowCustomUI(l.effect->parameters.get(), position.get(), services.get(), callback.get());
    if (ok && !WriteFileBytes(recordPath, l.effect->Record(), error)) return Fail(1, error);
    std::printf("result: %s\n", ok ? "ok" : "cancel");
    return 0;
}

}  // namespace

namespace {

// --opt=value is --opt value.
std::vector<std::wstring> SplitOptionValues(const std::vector<std::wstring>& args) {
    std::vector<std::wstring> out;
    for (const std::wstring& a : args) {
        const size_t eq = a.find(L'=');
        if (a.compare(0, 2, L"--") == 0 && eq != std::wstring::npos && eq > 2) {
            out.push_back(a.substr(0, eq));
            out.push_back(a.substr(eq + 1));
        } else {
            out.push_back(a);
        }
    }
    return out;
}

bool Remove(std::vector<std::wstring>& args, const wchar_t* flag) {
    const auto at = std::find(args.begin() + 1, args.end(), flag);
    if (at == args.end()) return false;
    args.erase(at);
    return true;
}

}  // namespace

int RunFexhost(const std::vector<std::wstring>& given) {
    if (given.empty()) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    std::vector<std::wstring> args = SplitOptionValues(given);
    const std::wstring& command = args[0];
    struct Verb {
        const wchar_t* name;
        int (*run)(const std::vector<std::wstring>&);
        const char* usage;
        bool answersBoxes;
    };
    static const Verb verbs[] = {{L"info", Info, kInfoUsage, true},
                                 {L"render", Render, kRenderUsage, true},
                                 {L"record", Record, kRecordUsage, true},
                                 {L"ui", Ui, kUiUsage, false}};
    if (command == L"--help" || command == L"-h" || command == L"help") {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (command == L"--version") {
        std::fputs(kVersion, stdout);
        return 0;
    }
    const Verb* verb = nullptr;
    for (const Verb& v : verbs)
        if (command == v.name) verb = &v;
    if (verb == nullptr) return Fail(2, "unknown command " + Utf8(command) + " (info, render, record, ui; --help)");
    if (Remove(args, L"--help") || Remove(args, L"-h")) {
        std::printf("usage:\n%s%s", verb->usage, kCommonUsage);
        return 0;
    }
    int rc;
    {
        const bool interactive = verb->answersBoxes && Remove(args, L"--interactive");
        std::unique_ptr<MessageBoxAnswerer> answerer;
        if (verb->answersBoxes && !interactive) answerer.reset(new MessageBoxAnswerer);
        rc = verb->run(args);
    }
    SweepReleased();
    return rc;
}

}  // namespace fexhost
