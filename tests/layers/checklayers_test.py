#!/usr/bin/env python3
"""The layer check on small trees of its own, under the real layer table:
an include the table forbids fails it, naming the file and the rule; one it
allows passes."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    pathlib.Path(__file__).resolve().parents[2]
CHECK = SOURCE / 'scripts' / 'checklayers.py'
TABLE = SOURCE / 'docs' / 'architecture.md'


class LayerCheck(unittest.TestCase):
    def Run(self, files):
        """Runs the check on a tree holding `files` (path: text)."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for top in ('src', 'tools', 'bench', 'tests'):
                (root / top).mkdir()
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            run = subprocess.run(
                [sys.executable, str(CHECK), '--root', str(root), '--table', str(TABLE)],
                capture_output=True, text=True)
            return run.returncode, run.stdout

    def testAForbiddenIncludeFailsNamingTheFileAndTheRule(self):
        status, out = self.Run({
            'src/player/playerstate.h': '#pragma once\n',
            'src/song/songreader.cpp': '#include <vector>\n#include "player/playerstate.h"\n',
        })
        self.assertEqual(status, 1, out)
        self.assertIn('src/song/songreader.cpp:2: includes "player/playerstate.h" '
                      'of src/player, but the sources of src/song may include only', out)
        self.assertIn('(layer table)', out)

    def testAnIncludeTheTableAllowsPasses(self):
        status, out = self.Run({
            'src/files/songfile.h': '#pragma once\n',
            'src/platform/surface.h': '#pragma once\n',
            'src/song/songreader.h': '#include "platform/surface.h"\n',
            'src/song/songreader.cpp': '#include "song/songreader.h"\n#include "files/songfile.h"\n',
        })
        self.assertEqual(status, 0, out)

    def testAHeaderMayNotIncludeWhatOnlyItsSourcesMay(self):
        status, out = self.Run({
            'src/files/songfile.h': '#pragma once\n',
            'src/song/songreader.h': '#include "files/songfile.h"\n',
        })
        self.assertEqual(status, 1, out)
        self.assertIn('src/song/songreader.h:1: includes "files/songfile.h" of '
                      'src/files, but the headers of src/song', out)

    def testQtOutsideTheQtLayersFails(self):
        status, out = self.Run({'src/layout/wraplines.cpp': '#include <QString>\n'})
        self.assertEqual(status, 1, out)
        self.assertIn('src/layout/wraplines.cpp:1: includes <QString>', out)

    def testTheProgramNeverIncludesTheTestKitNorAToolTheTests(self):
        status, out = self.Run({
            'src/testkit/fakeclock.h': '#pragma once\n',
            'src/app/program.cpp': '#include "testkit/fakeclock.h"\n',
            'tests/support/tempdir.h': '#pragma once\n',
            'tools/kardump/main.cpp': '#include "support/tempdir.h"\n#include "testkit/fakeclock.h"\n',
        })
        self.assertEqual(status, 1, out)
        self.assertIn('src/app/program.cpp:1: includes "testkit/fakeclock.h"', out)
        self.assertIn('tools/kardump/main.cpp:1: includes "support/tempdir.h" of tests', out)
        self.assertNotIn('tools/kardump/main.cpp:2', out)


if __name__ == '__main__':
    unittest.main()
