#!/usr/bin/env python3
"""`content_tools check --map 10` against the development backend, as `make
run` starts it, serving the sample course: every lesson of the map's
courseware cards loads through the courseware player. The same sweep over a
copy of the store with a broken document and a missing picture names exactly
those lessons as failed and ends with status 1.

  content_tools_check_test.py CONTENT_TOOLS DEVSERVER STORE DEVSERVER_DATA
"""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_sample_course  # noqa: E402

TOOL, DEVSERVER, STORE, DATA = sys.argv[1:5] if len(sys.argv) >= 5 else (None,) * 4
LESSONS = [f"courseware/{entry[0]}" for entry in make_sample_course.COURSEWARES]


def check(store: str):
    """Runs the sweep against a backend serving `store`; returns (status, the sweep's result lines, error lines)."""
    with tempfile.TemporaryDirectory() as work:
        port_file = os.path.join(work, "port")
        with open(port_file, "w") as out, open(os.path.join(work, "devserver.log"), "w") as err:
            server = subprocess.Popen([DEVSERVER, "--data", DATA, "--store", store, "--port", "0"], stdout=out,
                                      stderr=err)
        try:
            port = ""
            deadline = time.monotonic() + 30
            while not port and time.monotonic() < deadline and server.poll() is None:
                with open(port_file) as source:
                    port = "".join(c for c in source.readline() if c.isdigit())
                if not port:
                    time.sleep(0.05)
            assert port, "the development backend did not report its port"
            environment = dict(os.environ, GAME_DATA_DIR=os.path.join(work, "data"),
                               GAME_CACHE_DIR=os.path.join(work, "cache"),
                               GAME_SETTINGS_FILE=os.path.join(work, "settings.sqlite"),
                               GAME_API_ROOT=f"http://127.0.0.1:{port}",
                               GAME_ASSET_ROOT=f"http://127.0.0.1:{port}/store/")
            # 120 s covers a loaded machine under the sanitizers; --frames keeps a stuck sweep from hanging.
            run = subprocess.run([TOOL, "check", "--map", "10", "--frames", "3600"], env=environment,
                                 capture_output=True, text=True, timeout=120)
        finally:
            server.terminate()
            server.wait()
    lines = (run.stdout + run.stderr).splitlines()
    results = [line for line in lines if line.endswith((" LoadSuccessed", " LoadFailed", "Check Over!!!"))]
    errors = [line for line in lines if line.startswith("[error]")]
    return run.returncode, results, errors


class ContentToolsCheck(unittest.TestCase):
    def test_every_lesson_of_the_sample_course_loads(self):
        status, results, errors = check(STORE)
        self.assertEqual(results, [f"[info] {lesson} LoadSuccessed" for lesson in LESSONS] + ["[info] Check Over!!!"])
        self.assertEqual(errors, [])
        self.assertEqual(status, 0)

    def test_broken_lessons_are_named_and_the_sweep_goes_on(self):
        with tempfile.TemporaryDirectory() as work:
            store = os.path.join(work, "store")
            shutil.copytree(STORE, store)
            # The second lesson's document is not a document; the third one's picture is not in the store.
            with open(os.path.join(store, "courseware", "c10102"), "wb") as out:
                out.write(gzip.compress(b'{"totalFrame": "soon"}', mtime=0))
            _audio, picture, _video = make_sample_course.lesson_files("c10103")
            os.remove(os.path.join(store, *picture.split("/")))
            status, results, _errors = check(store)
        self.assertEqual(results, [f"[info] {LESSONS[0]} LoadSuccessed", f"[error] {LESSONS[1]} LoadFailed",
                                   f"[error] {LESSONS[2]} LoadFailed", "[info] Check Over!!!"])
        self.assertEqual(status, 1)


if __name__ == "__main__":
    if TOOL is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
