#!/usr/bin/env python3
"""The run loop of scripts/fuzz-modules.sh (which builds, makes the seeds and the Wine
prefixes first, then starts this):

    fuzz_modules.py MODULE SECONDS JOBS SEED_DIR WORK_DIR OUT_DIR

Each job owns the Wine prefix WORK_DIR/wine-prefix-N and the folder WORK_DIR/job-N, where it
writes one mutated case after another (fuzz_mutate.py) and renders 3 frames of it with
`fexhost render`. A run that does not end in time is killed with its whole Wine process
tree (the prefix's wineserver is told to kill every process it serves). Crashes and
time-outs are saved in OUT_DIR/crash-N/ and OUT_DIR/timeout-N/. Standard library only.
"""
import collections
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fuzz_mutate  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODULES = {'keyloom': 'Keyloom.fex', 'plateon': 'Plateon.fex', 'panoglide': 'Panoglide.fex'}
# Window texts and module addresses come from these channels, and cost little.
WINEDEBUG = os.environ.get('NODERA_FUZZ_WINEDEBUG', '-all,+win,+loaddll')
SAVE_PER_SIGNATURE = int(os.environ.get('NODERA_FUZZ_KEEP', '10'))
RECHECK_PER_SIGNATURE = 2
# Picture errors must not open message boxes in a render: a box is what a time-out is for
# only when the module opens one anyway.
PANOGLIDE_SETTINGS = b'[Panoglide]\r\nShowPicError=0\r\n'


def wine_env(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEARCH='win32', WINEDEBUG=WINEDEBUG,
               WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe=d')
    return env


def quiet(cmd, env, timeout):
    try:
        subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        pass


def restart_server(env):
    """Kills every process of the prefix, then starts its server and services again with
    their output away from ours (a service that inherits a run's files keeps writing them)."""
    quiet(['wineserver', '-k'], env, 30)
    quiet(['wineserver', '-w'], env, 30)
    quiet(['wineserver', '-p60'], env, 30)
    quiet(['wine', 'cmd', '/c', 'exit'], env, 120)


def run_wine(args, cwd, env, timeout):
    """(exit code or None on time-out, stdout, stderr, seconds)."""
    out_path = os.path.join(cwd, 'stdout.txt')
    err_path = os.path.join(cwd, 'stderr.txt')
    start = time.monotonic()
    with open(out_path, 'wb') as out, open(err_path, 'wb') as err:
        p = subprocess.Popen(['wine'] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=out,
                             stderr=err, start_new_session=True)
        try:
            rc = p.wait(timeout)
        except subprocess.TimeoutExpired:
            rc = None
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except OSError:
                pass
            p.wait()
    seconds = time.monotonic() - start
    if rc is None:
        restart_server(env)
    return rc, read_text(out_path), read_text(err_path), seconds


def read_text(path, limit=4 << 20):
    try:
        with open(path, 'rb') as f:
            return f.read(limit).decode('utf-8', 'replace')
    except OSError:
        return ''


UNHANDLED = re.compile(r'wine: Unhandled (.*?)(?: in thread \w+)? at address (?:0x)?([0-9A-Fa-f]+)')
LOADED = re.compile(r'Loaded L"(.*?)" at ([0-9A-Fa-f]+)')
WINDOW_TEXT = re.compile(r'trace:win:set_window_text L"(.*)"')
# A message box names every button it might show; Wine gives each input window an IME window.
NOT_BOX_TEXT = {'Default IME', '&Yes', '&No', '&Abort', '&Retry', 'OK', 'Cancel', '&Ignore', '&Try Again',
                '&Continue', 'Help'}


def pe_layout(path):
    """(preferred base, size in memory) of a PE file, or None."""
    try:
        with open(path, 'rb') as f:
            head = f.read(4096)
        at = struct.unpack_from('<I', head, 0x3C)[0]
        if head[at:at + 4] != b'PE\0\0':
            return None
        base, = struct.unpack_from('<I', head, at + 24 + 28)
        size, = struct.unpack_from('<I', head, at + 24 + 56)
        return base, size
    except (OSError, struct.error):
        return None


def unix_path(windows, prefix):
    if windows[:3].upper() == 'Z:\\':
        return windows[2:].replace('\\', '/')
    if windows[:3].upper() == 'C:\\':
        return os.path.join(prefix, 'drive_c', windows[3:].replace('\\', '/'))
    return None


def module_map(err, prefix):
    """(base, end, name) of the modules a run loaded; ntdll, loaded before tracing starts, at
    its preferred base."""
    out = []
    ntdll = pe_layout(os.path.join(prefix, 'drive_c', 'windows', 'system32', 'ntdll.dll'))
    if ntdll:
        out.append((ntdll[0], ntdll[0] + ntdll[1], 'ntdll.dll'))
    for m in LOADED.finditer(err):
        windows = m.group(1).replace('\\\\', '\\')
        base = int(m.group(2), 16)
        layout = pe_layout(unix_path(windows, prefix) or '')
        out.append((base, base + (layout[1] if layout else 1 << 20), windows.rsplit('\\', 1)[-1]))
    return sorted(set(out))


def where(address, err, prefix):
    for base, end, name in module_map(err, prefix):
        if base <= address < end:
            return '%s+0x%X' % (name, address - base)
    return None


def window_texts(err, module_file):
    """Texts given to windows after the module was loaded: a message box's text and buttons."""
    at = err.find(module_file)
    texts = []
    for m in WINDOW_TEXT.finditer(err, max(at, 0)):
        t = m.group(1)
        if t and t not in NOT_BOX_TEXT and t not in texts:
            texts.append(t)
    return texts


def classify(rc, err, module_file, prefix):
    """('clean' | 'crash' | 'timeout', signature, label)."""
    if rc is None:
        texts = window_texts(err, module_file)
        if texts:
            return 'timeout', 'time-out: window "%s"' % ' | '.join(texts)[:160], ''
        return 'timeout', 'time-out: no window', ''
    m = UNHANDLED.search(err)
    if m:
        what = re.sub(r' to (?:0x)?[0-9A-Fa-f]+', '', m.group(1))
        address = int(m.group(2), 16)
        place = where(address, err, prefix)
        return 'crash', '%s at %08X' % (what, address), place or ''
    if rc == 0 or (rc == 1 and 'fexhost:' in err):
        return 'clean', '', ''
    lines = [l.strip() for l in err.splitlines() if l.strip() and 'trace:' not in l]
    # What aborted says more than the warnings before it.
    first = next((l for l in lines if 'Assertion failed' in l or 'ERROR' in l), None) or \
        next((l for l in lines if '-CRITICAL' not in l), None) or (lines[0] if lines else '')
    # Without the process id and the time of day, the same message groups as one kind.
    first = re.sub(r'\((?:wine|wine-preloader):\d+\): |\d\d:\d\d:\d\d\.\d+: ', '', first)
    return 'crash', 'exit %d%s' % (rc, (': ' + first[:100]) if first else ''), ''


class Fuzzer:
    def __init__(self, module, seconds, jobs, seed_dir, work, out):
        self.module = module
        self.module_file = MODULES[module]
        self.seconds = seconds
        self.jobs = jobs
        self.seed_dir = seed_dir
        self.work = work
        self.out = out
        self.timeout = float(os.environ.get('NODERA_FUZZ_TIMEOUT', '10'))
        self.base_seed = os.environ.get('NODERA_FUZZ_SEED') or str(int(time.time()))
        self.fexhost = os.path.join(ROOT, 'build', 'win32', 'fexhost.exe')
        self.module_path = os.path.join(ROOT, 'build', 'win32', 'modules', self.module_file)
        self.lock = threading.Lock()
        self.stop = threading.Event()
        self.runs = 0
        self.clean_errors = 0
        self.crashes = 0
        self.timeouts = 0
        self.run_seconds = 0.0
        self.signatures = collections.OrderedDict()
        self.saved = collections.Counter()
        self.kind_counts = collections.Counter()
        self.started = None

    def prefix(self, job):
        return os.path.join(self.work, 'wine-prefix-%d' % job)

    def render_args(self, case, folder):
        return [self.fexhost, 'render', self.module_path, '--record', os.path.join(folder, case.record_name),
                '--input', 'pattern'] + case.args + ['--out', os.path.join(folder, 'frame-%04d.bmp')]

    def prepare_prefix(self, env, prefix):
        if self.module == 'panoglide':
            windows = os.path.join(prefix, 'drive_c', 'windows')
            with open(os.path.join(windows, 'Panoglide.ini'), 'wb') as f:
                f.write(PANOGLIDE_SETTINGS)

    def clear(self, folder):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.isdir(path):
                shutil.rmtree(path, ignore_errors=True)
            else:
                os.unlink(path)

    def warm_up(self, job, env, folder):
        """One unmutated render, untimed: the first media-graph use of a prefix is slow."""
        seeds = fuzz_mutate.list_seeds(self.module, self.seed_dir)
        case = fuzz_mutate.Case(self.module)
        plain = {'keyloom': 'counter-cinepak.avi', 'plateon': 'rgb-40x30.png', 'panoglide': 'rgb-48x36.bmp'}
        name = plain[self.module] if plain[self.module] in seeds else seeds[0]
        case.media_name = 'input.' + name.rsplit('.', 1)[-1]
        case.media = open(os.path.join(self.seed_dir, name), 'rb').read()
        r = random.Random(0)
        path = fuzz_mutate.windows_path(os.path.join(folder, case.media_name))
        if self.module == 'keyloom':
            case.record = bytes(fuzz_mutate.keyloom_record(r, case, path, 2))
        elif self.module == 'plateon':
            case.record = bytes(fuzz_mutate.plateon_record(r, path))
        else:
            case.record_name = 'show.pgx'
            w, h = fuzz_mutate.size_of(name)
            case.record = fuzz_mutate.show_record(path.encode('latin-1'),
                                                  [fuzz_mutate.show_key(r, w, h, 0, True, 30)],
                                                  [0, 0, 0, 1, 0x3232])
        case.args = ['--frames', '0-2']
        self.prepare_prefix(env, self.prefix(job))
        fuzz_mutate.write_case(case, folder)
        rc, _, err, _ = run_wine(self.render_args(case, folder), folder, env, 120)
        if rc != 0:
            print('job %d: the unmutated warm-up render of %s ended with %s' % (job, name, rc), file=sys.stderr)
            print(err[-2000:], file=sys.stderr)
        self.clear(folder)

    def job(self, job):
        prefix = self.prefix(job)
        env = wine_env(prefix)
        folder = os.path.join(self.work, 'job-%d' % job)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.warm_up(job, env, folder)
        n = 0
        failures = 0
        while not self.stop.is_set() and time.monotonic() < self.deadline:
            case_seed = '%s-%d-%d' % (self.base_seed, job, n)
            n += 1
            try:
                self.one_run(job, prefix, env, folder, case_seed)
            except Exception:
                # A fault of the runner itself (full disk, a mutator bug) ends no other job.
                failures += 1
                print('job %d, case %s: the runner failed:\n%s' % (job, case_seed, traceback.format_exc()),
                      file=sys.stderr, flush=True)
                if failures >= 10:
                    print('job %d stops after %d runner failures' % (job, failures), file=sys.stderr)
                    return
                time.sleep(1)

    def one_run(self, job, prefix, env, folder, case_seed):
        case = fuzz_mutate.make_case(self.module, self.seed_dir, case_seed, folder)
        fuzz_mutate.write_case(case, folder)
        self.prepare_prefix(env, prefix)
        args = self.render_args(case, folder)
        rc, out, err, seconds = run_wine(args, folder, env, self.timeout)
        if self.stop.is_set() and rc is None:
            return
        kind, signature, place = classify(rc, err, self.module_file, prefix)
        with self.lock:
            self.runs += 1
            self.run_seconds += seconds
            if kind == 'clean' and rc == 1:
                self.clean_errors += 1
            if kind != 'clean':
                if kind == 'crash':
                    self.crashes += 1
                else:
                    self.timeouts += 1
                s = self.signatures.setdefault(signature, {'kind': kind, 'count': 0, 'place': place,
                                                           'examples': [], 'rechecked': 0,
                                                           'reproduced': 0})
                s['count'] += 1
                self.kind_counts[(signature, case.media_kind)] += 1
                keep = len(s['examples']) < SAVE_PER_SIGNATURE
                recheck = keep and s['rechecked'] < RECHECK_PER_SIGNATURE
                if recheck:
                    s['rechecked'] += 1
        if kind != 'clean' and keep:
            saved = self.save(case, case_seed, args, rc, out, err, seconds, kind, signature, place, env,
                              recheck)
            with self.lock:
                s['examples'].append(saved)
        self.clear(folder)

    def new_folder(self, kind):
        prefix = 'crash' if kind == 'crash' else 'timeout'
        with self.lock:
            n = self.saved[prefix]
            while True:
                n += 1
                path = os.path.join(self.out, '%s-%d' % (prefix, n))
                try:
                    os.makedirs(path)
                    self.saved[prefix] = n
                    return path
                except FileExistsError:
                    continue

    def save(self, case, case_seed, args, rc, out, err, seconds, kind, signature, place, env, recheck):
        """The reproducer: the inputs (the record naming the picture or clip beside it), the
        command line, the output; with a second run of it from its own folder."""
        folder = self.new_folder(kind)
        media_path = fuzz_mutate.windows_path(os.path.join(folder, case.media_name))
        record = case.record
        if case.path_intact:
            record = fuzz_mutate.make_case(self.module, self.seed_dir, case_seed, folder).record
        with open(os.path.join(folder, case.record_name), 'wb') as f:
            f.write(record)
        with open(os.path.join(folder, case.media_name), 'wb') as f:
            f.write(case.media)
        with open(os.path.join(folder, 'stdout-as-run.txt'), 'w') as f:
            f.write(out)
        with open(os.path.join(folder, 'stderr-as-run.txt'), 'w') as f:
            f.write(err)
        local = [self.fexhost, 'render', self.module_path, '--record', case.record_name, '--input', 'pattern'] + \
            case.args + ['--out', 'frame-%04d.bmp']
        quoted = ' '.join("'%s'" % a if re.search(r'[^\w./:=+-]', a) else a for a in local[1:])
        settings = ''
        if self.module == 'panoglide':
            settings = ('# Picture errors give the placeholder, not a box, as in the fuzz run:\n'
                        'printf \'[Panoglide]\\r\\nShowPicError=0\\r\\n\' > "$prefix/drive_c/windows/Panoglide.ini"\n')
        with open(os.path.join(folder, 'repro.sh'), 'w') as f:
            f.write('#!/usr/bin/env bash\n'
                    '# %s %s: renders the saved inputs again, in this folder.\n'
                    '#   repro.sh [PREFIX]   (default: the build\'s test prefix)\n'
                    'set -u\ncd "$(dirname "$0")"\n'
                    'prefix=$(realpath -m "${1:-%s/build/win32/wine-prefix}")\n'
                    '%s/scripts/wine-prefix.sh "$prefix"\n%s'
                    'NODERA_WINE_TIMEOUT=${NODERA_WINE_TIMEOUT:-%d} %s/scripts/wine-run.sh --prefix "$prefix" \\\n'
                    '  %s %s || rc=$?\necho "exit code: ${rc:-0}"\n'
                    % (self.module_file, kind, ROOT, ROOT, settings, int(max(30, self.timeout * 3)), ROOT,
                       local[0], quoted))
        os.chmod(os.path.join(folder, 'repro.sh'), 0o755)
        again = ''
        if recheck:
            rc2, _, err2, seconds2 = run_wine(local, folder, env, self.timeout)
            kind2, sig2, _ = classify(rc2, err2, self.module_file, env['WINEPREFIX'])
            again = 'yes' if kind2 == kind else 'no (%s)' % (sig2 or 'clean, exit %s' % rc2)
            with self.lock:
                self.signatures[signature]['reproduced'] += kind2 == kind
            os.replace(os.path.join(folder, 'stderr.txt'), os.path.join(folder, 'stderr-again.txt'))
            os.replace(os.path.join(folder, 'stdout.txt'), os.path.join(folder, 'stdout-again.txt'))
            for name in os.listdir(folder):
                if name.startswith('frame-'):
                    os.unlink(os.path.join(folder, name))
        with open(os.path.join(folder, 'info.txt'), 'w') as f:
            f.write('module: %s\nresult: %s\nsignature: %s\n' % (self.module_file, kind, signature))
            if place:
                f.write('fault in: %s\n' % place)
            f.write('exit code: %s\nseconds: %.1f (time-out %.0f s)\ncase seed: %s (fuzz_mutate.py %s SEEDS %s DIR)\n'
                    % ('time-out' if rc is None else rc, seconds, self.timeout, case_seed, self.module, case_seed))
            if again:
                f.write('reproduced from this folder: %s\n' % again)
            f.write('command as run (in %s):\n  wine %s\nmutations:\n' % (os.path.dirname(args[4]), ' '.join(args)))
            for step in case.steps:
                f.write('  %s\n' % step)
            if not case.path_intact:
                f.write('  (the record\'s path is as run, not this folder\'s file)\n')
        return os.path.relpath(folder, ROOT)

    def progress(self):
        with self.lock:
            elapsed = time.monotonic() - self.started
            return '[%4.0f s] %d runs, %d crashes, %d time-outs, %.2f runs/s' % (
                elapsed, self.runs, self.crashes, self.timeouts, self.runs / max(elapsed, 1e-9))

    def run(self):
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        print('%s: %d jobs for %d s, %.0f s time-out per run; seeds in %s; case seeds %s-JOB-N' % (
            self.module_file, self.jobs, self.seconds, self.timeout, self.seed_dir, self.base_seed), flush=True)
        self.started = time.monotonic()
        self.deadline = self.started + self.seconds
        threads = [threading.Thread(target=self.job, args=(j,), daemon=True) for j in range(self.jobs)]
        for t in threads:
            t.start()
        next_report = self.started + 60

        def stop_on_term(signum, frame):
            raise KeyboardInterrupt
        signal.signal(signal.SIGTERM, stop_on_term)
        try:
            while any(t.is_alive() for t in threads):
                time.sleep(0.5)
                if time.monotonic() >= next_report:
                    print(self.progress(), flush=True)
                    next_report += 60
        except KeyboardInterrupt:
            print('stopping...', flush=True)
            self.stop.set()
            for t in threads:
                t.join(self.timeout + 40)
        for j in range(self.jobs):
            quiet(['wineserver', '-k'], wine_env(self.prefix(j)), 30)
        return self.summary()

    def summary(self):
        elapsed = time.monotonic() - self.started
        print()
        print('== %s: %d runs in %.0f s (%.2f runs/s, %d jobs, mean run %.2f s); %d crashes, %d time-outs; '
              '%d runs ended in a clean error (exit 1)' % (
                  self.module_file, self.runs, elapsed, self.runs / max(elapsed, 1e-9), self.jobs,
                  self.run_seconds / max(self.runs, 1), self.crashes, self.timeouts, self.clean_errors))
        if self.signatures:
            print('   by kind (count, what, where; saved reproducers; seeds it came from):')
            for sig, s in sorted(self.signatures.items(), key=lambda kv: -kv[1]['count']):
                place = (' in ' + s['place']) if s['place'] else ''
                seeds = collections.Counter({k[1]: v for k, v in self.kind_counts.items() if k[0] == sig})
                print('   %5d  %s%s' % (s['count'], sig, place))
                examples = sorted(s['examples'], key=lambda e: int(e.rsplit('-', 1)[1]))
                if examples:
                    shown = ', '.join(os.path.basename(e) for e in examples[:4]) + (' ...' if len(examples) > 4 else '')
                    print('          saved: %s/{%s}; ran again: %d of %d the same' % (
                        os.path.dirname(examples[0]), shown, s['reproduced'], s['rechecked']))
                print('          seeds: %s' % ', '.join('%s %d' % kv for kv in seeds.most_common(4)))
        print('   reproducers: %s (crash-N/, timeout-N/: repro.sh, info.txt and the inputs)' %
              os.path.relpath(self.out, ROOT))
        return 1 if self.crashes or self.timeouts else 0


def main(argv):
    if len(argv) != 7:
        raise SystemExit(__doc__)
    module, seconds, jobs, seed_dir, work, out = argv[1], float(argv[2]), int(argv[3]), argv[4], argv[5], argv[6]
    return Fuzzer(module, seconds, jobs, seed_dir, work, out).run()


if __name__ == '__main__':
    sys.exit(main(sys.argv))
