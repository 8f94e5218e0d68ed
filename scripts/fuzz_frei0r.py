#!/usr/bin/env python3
"""The run loop of scripts/fuzz-frei0r.sh: the real native plug-ins (build/frei0r/frei0r-1)
driven by build/frei0r/fuzz/frei0r_fuzz_host with mutated records, shows, pictures and clips
(made by fuzz_mutate.py, as for the Windows modules) and mutated parameter values, frame
sizes and times, set as hosts set them (again before frames, changed between frames).

    fuzz_frei0r.py PLUGIN (--seconds S | --cases N) [--jobs J] [--seed TEXT]
                   SEED_ROOT WORK_DIR OUT_DIR HOST PLUGIN_DIR

PLUGIN is plateon, keyloom, keyloom-mix, panoglide or all. SEED_ROOT/MODULE holds the seeds
of scripts/fuzz-seeds.sh. A run that ends other than with exit 0 (a crash, an abort, a frame
read or written past its end, which the host's guard pages turn into a crash) or that does
not end within 10 s is saved in OUT_DIR/crash-N/ or OUT_DIR/timeout-N/ with its script, its
files and repro.sh. Prints a summary; exits 1 when anything was found. Standard library only.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fuzz_mutate  # noqa: E402

TIMEOUT = 10
# plug-in: (seeds, parameter layout); a layout names each parameter's part.
# The files' second names (MLT projects' "resource" and "filename") come last.
PLUGINS = {
    'plateon': ('plateon', ['media', 'near', 'near', 'far', 'far', 'fraction', 'record', 'media', 'record']),
    'keyloom': ('keyloom', ['media', 'near', 'near', 'far', 'far', 'colour', 'fraction', 'fraction', 'fraction',
                            'bool', 'bool', 'record', 'media', 'record']),
    'keyloom-mix': ('keyloom', ['near', 'near', 'far', 'far', 'colour', 'fraction', 'fraction', 'fraction', 'bool',
                                'bool', 'record', 'record']),
    'panoglide': ('panoglide', ['show', 'rate', 'bool', 'bool', 'show']),
}
NUMBERS = ['0', '1', '0.5', '-0.1', '1.5', '-1', '2', 'nan', 'inf', '-inf', '1e300', '-1e300', '1e-310', '0.999999',
           '1e15', '-1e15', '4294967296']
RATES = ['25', '30000/1001', '29.97', '0', '', '-1', '1e9', '1000', '1001', '1/0', '0/0', 'fast', '25/', '/25',
         '999999999999/1', ' 25 ']
SIZES = [(64, 48)] * 4 + [(160, 120)] * 3 + [(720, 480), (1, 1), (2, 3), (17, 9), (322, 6), (360, 240), (16384, 1),
                                              (1, 16384), (0, 4), (16385, 2), (8208, 16)]
TIMES = ['nan', 'inf', '-inf', '-1', '-1e300', '1e300', '1e16', '0.04', '40', '3600']


def text_value(r, role, files):
    """A text parameter's value: mostly the case's own file, else one of the texts that hosts
    hand or that name nothing a reader may open."""
    own = files[role] if role in files else files['record']
    if r.random() < 0.7:
        return own
    choices = [files['other'], '0', '""', '0.0', ' ', '<producer>', files['missing'], files['pipe'], files['folder'],
                           '/proc/self/status', '/dev/zero', 'x' * 5000, files['dir'] + '/%d.png',
                           files['list'], own + '\\', 'Z:' + own.replace('/', '\\')]
    return r.choice(choices)


def number_value(r, role, hostile):
    if not hostile or r.random() < 0.7:
        # Left and top, right and bottom: mostly a placement with something in the frame.
        if role == 'near':
            return repr(r.uniform(-0.3, 0.6))
        if role == 'far':
            return repr(r.uniform(0.4, 1.3))
        if role == 'bool':
            return r.choice(['0', '1'])
        return repr(r.uniform(0, 1))
    return r.choice(NUMBERS)


def set_line(r, index, role, files, hostile):
    if role in ('media', 'record', 'show'):
        return 'set %d text %s' % (index, text_value(r, role, files))
    if role == 'rate':
        return 'set %d text %s' % (index, r.choice(RATES) if hostile else r.choice(['25', '30000/1001']))
    if role == 'colour':
        return 'set %d colour %s' % (index, ' '.join(number_value(r, 'fraction', hostile) for _ in range(3)))
    return 'set %d %s %s' % (index, 'bool' if role == 'bool' else 'double', number_value(r, role, hostile))


def make_script(r, layout, files, mixer):
    """Sets every parameter (as MLT does before every frame), renders a few frames, changes
    some values between them, reads them back; sometimes a second instance of another size.
    A third of the cases set hostile numbers too; the others only the mutated files, so that
    most cases reach the decoders and the blend."""
    lines = []
    hostile = r.random() < 0.3
    for _ in range(r.choice([1, 1, 1, 2])):
        w, h = r.choice(SIZES)
        lines.append('size %d %d' % (w, h))
        # The record given, or not: with a record the other values count less.
        use_record = r.random() < 0.5
        values = []
        for i, role in enumerate(layout):
            if role == 'record' and not use_record:
                values.append('set %d text %s' % (i, r.choice(['""', '0'])))
            elif role == 'media' and use_record and r.random() < 0.5:
                values.append('set %d text ""' % i)
            else:
                values.append(set_line(r, i, role, files, hostile))
        frames = r.choice([1, 3, 3, 5])
        first = r.choice([0, 0, 0, r.randrange(300)])
        for n in range(frames):
            if n == 0 or r.random() < 0.8:
                lines.extend(values)
            if r.random() < 0.2:
                i = r.randrange(len(layout))
                values[i] = set_line(r, i, layout[i], files, hostile)
                lines.append(values[i])
            t = repr((first + n) / 25.0) if r.random() < 0.9 else r.choice(TIMES)
            call = 'update2' if mixer or r.random() < 0.3 else 'update'
            lines.append('%s %s' % (call, t))
            if r.random() < 0.3:
                lines.append('get')
    return '\n'.join(lines) + '\n'


def make_case(plugin, seed_root, case_seed, folder):
    """Writes the case's files into `folder`; returns the script's text."""
    module, layout = PLUGINS[plugin]
    r = random.Random('%s:%s' % (plugin, case_seed))
    case = fuzz_mutate.make_case(module, os.path.join(seed_root, module), case_seed, folder)
    fuzz_mutate.write_case(case, folder)
    media = os.path.join(folder, case.media_name)
    record = os.path.join(folder, case.record_name)
    # Another seed file unmutated, and what a path may name that is no picture or clip.
    seeds = fuzz_mutate.list_seeds(module, os.path.join(seed_root, module))
    other = os.path.join(folder, 'other.' + seeds[0].rsplit('.', 1)[-1])
    shutil.copy(os.path.join(seed_root, module, r.choice(seeds)), other)
    pipe = os.path.join(folder, 'pipe.avi')
    if not os.path.exists(pipe):
        os.mkfifo(pipe)
    os.makedirs(os.path.join(folder, 'folder.png'), exist_ok=True)
    with open(os.path.join(folder, 'list.m3u8'), 'w') as f:
        f.write('#EXTM3U\n#EXTINF:1,\n%s\n#EXTINF:1,\n%s\n#EXT-X-ENDLIST\n' % (pipe, media))
    files = {'media': media, 'record': record, 'show': record, 'other': other, 'pipe': pipe, 'dir': folder,
             'folder': os.path.join(folder, 'folder.png'), 'missing': os.path.join(folder, 'missing.avi'),
             'list': os.path.join(folder, 'list.m3u8')}
    script = make_script(r, layout, files, plugin == 'keyloom-mix')
    with open(os.path.join(folder, 'script.txt'), 'w') as f:
        f.write(script)
    return script


class Results:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.lock = threading.Lock()
        self.runs = 0
        self.faults = {'crash': 0, 'timeout': 0}

    def save(self, kind, plugin, folder, host, plugin_path, detail):
        with self.lock:
            self.faults[kind] += 1
            target = os.path.join(self.out_dir, '%s-%d' % (kind, self.faults[kind]))
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(folder, target, ignore=shutil.ignore_patterns('pipe.avi'))
        with open(os.path.join(target, 'repro.sh'), 'w') as f:
            f.write('#!/bin/sh\n# %s of %s: %s\ncd "$(dirname "$0")" && mkfifo pipe.avi 2>/dev/null\n'
                    'sed "s#%s#$(pwd)#g" script.txt > local.txt\nexec %s %s local.txt\n'
                    % (kind, plugin, detail, folder, host, plugin_path))
        print('%s: %s (%s), saved in %s' % (kind, plugin, detail, target), flush=True)


def run_job(job, args, plugins, deadline, results, counter):
    folder = os.path.join(args.work_dir, 'job-%d' % job)
    env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, 'config'))
    while True:
        with counter['lock']:
            n = counter['next']
            counter['next'] += 1
        if (args.cases and n >= args.cases) or (deadline and time.monotonic() > deadline):
            return
        plugin = plugins[n % len(plugins)]
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, 'config'))
        case_seed = '%s-%d' % (args.seed, n)
        make_case(plugin, args.seed_root, case_seed, folder)
        plugin_path = os.path.join(args.plugin_dir, plugin + '.so')
        try:
            r = subprocess.run([args.host, plugin_path, os.path.join(folder, 'script.txt')], env=env, cwd=folder,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               timeout=TIMEOUT)
            if r.returncode != 0:
                tail = r.stderr.decode(errors='replace').strip().splitlines()[-1:] or ['']
                results.save('crash', plugin, folder, args.host, plugin_path,
                             'case %s, exit %d %s' % (case_seed, r.returncode, tail[0][:200]))
        except subprocess.TimeoutExpired:
            results.save('timeout', plugin, folder, args.host, plugin_path, 'case %s' % case_seed)
        with results.lock:
            results.runs += 1


def main():
    p = argparse.ArgumentParser()
    p.add_argument('plugin', choices=sorted(PLUGINS) + ['all'])
    p.add_argument('--seconds', type=float, default=0)
    p.add_argument('--cases', type=int, default=0)
    p.add_argument('--jobs', type=int, default=4)
    p.add_argument('--seed', default=str(int(time.time())))
    for name in ('seed_root', 'work_dir', 'out_dir', 'host', 'plugin_dir'):
        p.add_argument(name)
    args = p.parse_args()
    if not args.seconds and not args.cases:
        p.error('--seconds or --cases')
    plugins = sorted(PLUGINS) if args.plugin == 'all' else [args.plugin]
    shutil.rmtree(args.out_dir, ignore_errors=True)
    os.makedirs(args.out_dir)
    os.makedirs(args.work_dir, exist_ok=True)
    results = Results(args.out_dir)
    counter = {'lock': threading.Lock(), 'next': 0}
    deadline = time.monotonic() + args.seconds if args.seconds else None
    start = time.monotonic()
    threads = [threading.Thread(target=run_job, args=(j, args, plugins, deadline, results, counter))
               for j in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print('frei0r fuzzing (%s, seed %s): %d runs in %.0f s, %d crashes, %d time-outs'
          % (', '.join(plugins), args.seed, results.runs, time.monotonic() - start, results.faults['crash'],
             results.faults['timeout']), flush=True)
    return 1 if any(results.faults.values()) else 0


if __name__ == '__main__':
    sys.exit(main())
