#!/usr/bin/env python3
"""The module fuzzer's cases are made again from their seeds (a reproducer's record is made
anew for its own folder), so a case must depend on its seed alone, and the record made for
another folder must name the picture or clip in that folder."""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fuzz_mutate  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(HERE), 'tests')
SEED_DIRS = {'keyloom': os.path.join(FIXTURES, 'keyloom', 'fixtures'),
             'plateon': os.path.join(FIXTURES, 'plateon', 'fixtures'),
             'panoglide': os.path.join(FIXTURES, 'panoglide', 'fixtures')}


def record_path(module, record):
    if module == 'panoglide':
        return record[14:270].split(b'\0', 1)[0].decode('latin-1')
    units = record[:512].decode('utf-16-le')
    return units.split('\0', 1)[0]


class MutatorTest(unittest.TestCase):
    def test_a_case_depends_only_on_its_seed(self):
        for module, seeds in SEED_DIRS.items():
            for n in range(60):
                seed = 'det-%d' % n
                a = fuzz_mutate.make_case(module, seeds, seed, '/tmp/job-0')
                b = fuzz_mutate.make_case(module, seeds, seed, '/tmp/job-0')
                self.assertEqual((a.record, a.media, a.args, a.steps), (b.record, b.media, b.args, b.steps),
                                 '%s %s' % (module, seed))

    def test_the_record_for_another_folder_names_its_file_and_nothing_else_changes(self):
        for module, seeds in SEED_DIRS.items():
            intact = 0
            for n in range(60):
                seed = 'folder-%d' % n
                a = fuzz_mutate.make_case(module, seeds, seed, '/tmp/job-0')
                b = fuzz_mutate.make_case(module, seeds, seed, '/tmp/elsewhere/crash-12')
                self.assertEqual((a.media, a.args, a.path_intact), (b.media, b.args, b.path_intact))
                if not b.path_intact:
                    continue
                self.assertEqual(a.steps, b.steps)
                intact += 1
                self.assertEqual(record_path(module, b.record),
                                 fuzz_mutate.windows_path('/tmp/elsewhere/crash-12/' + b.media_name),
                                 '%s %s' % (module, seed))
                if module != 'panoglide':
                    self.assertEqual(a.record[512:], b.record[512:])
            self.assertGreater(intact, 30, module)

    def test_cases_differ_from_their_seeds_and_from_each_other(self):
        for module, seeds in SEED_DIRS.items():
            with tempfile.TemporaryDirectory() as out:
                made = set()
                for n in range(40):
                    case = fuzz_mutate.make_case(module, seeds, 'vary-%d' % n, out)
                    fuzz_mutate.write_case(case, out)
                    with open(os.path.join(out, case.media_name), 'rb') as f:
                        self.assertEqual(f.read(), case.media)
                    made.add((case.record, case.media))
                self.assertGreater(len(made), 35, module)

    def test_show_records_keep_their_layout(self):
        keys = [fuzz_mutate.show_key(__import__('random').Random(1), 64, 48, t, t == 0, 30) for t in (0, 29)]
        rec = fuzz_mutate.show_record(b'Z:\\p.bmp', keys, [0, 5, 0, 1, 0x3232])
        self.assertEqual(len(rec), 28 + 266 + 2 * 56)
        self.assertEqual(struct.unpack_from('<Hhi', rec), (0x1234, 1, len(rec)))
        self.assertEqual(struct.unpack_from('<i', rec, 270)[0], 2)
        self.assertEqual(struct.unpack_from('<i', rec, len(rec) - 16)[0], 5)
        swapped = fuzz_mutate.show_record(b'Z:\\p.bmp', keys, [0, 5, 0, 1, 0x3232], big=True)
        self.assertEqual(swapped[:2], b'\x12\x34')
        self.assertEqual(struct.unpack_from('>i', swapped, 4)[0], len(rec))


if __name__ == '__main__':
    unittest.main()
