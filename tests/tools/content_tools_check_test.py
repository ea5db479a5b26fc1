#!/usr/bin/env python3
"""`content_tools check --map 10` against the development backend, as `make
run` starts it, serving the sample course: every lesson of the map's
courseware cards loads through the courseware player. The same sweep over a
copy of the store with a broken document and a missing picture names exactly
those lessons as failed and ends with status 1.

`content_tools api` against the same backend, with a login stored in the
settings file: the captions it is given are clicked once, typing reaches
the fields it names, and the log holds no phone number or token.

  content_tools_check_test.py CONTENT_TOOLS DEVSERVER STORE DEVSERVER_DATA
"""

import contextlib
import gzip
import json
import os
import shutil
import subprocess
import sqlite3
import sys
import tempfile
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_sample_course  # noqa: E402

TOOL, DEVSERVER, STORE, DATA = sys.argv[1:5] if len(sys.argv) >= 5 else (None,) * 4
LESSONS = [f"courseware/{entry[0]}" for entry in make_sample_course.COURSEWARES]


@contextlib.contextmanager
def backend(store: str):
    """The development backend serving `store` in a scratch folder; yields (port, the folder)."""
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
            yield port, work
        finally:
            server.terminate()
            server.wait()


def tool_environment(port: str, work: str) -> dict:
    """The game's folders in `work` and its roots at the backend on `port`."""
    return dict(os.environ, GAME_DATA_DIR=os.path.join(work, "data"), GAME_CACHE_DIR=os.path.join(work, "cache"),
                GAME_SETTINGS_FILE=os.path.join(work, "settings.sqlite"), GAME_API_ROOT=f"http://127.0.0.1:{port}",
                GAME_ASSET_ROOT=f"http://127.0.0.1:{port}/store/")


def check(store: str):
    """Runs the sweep against a backend serving `store`; returns (status, the sweep's result lines, error lines)."""
    with backend(store) as (port, work):
        # 120 s covers a loaded machine under the sanitizers; --frames keeps a stuck sweep from hanging.
        run = subprocess.run([TOOL, "check", "--map", "10", "--frames", "3600"], env=tool_environment(port, work),
                             capture_output=True, text=True, timeout=120)
    lines = (run.stdout + run.stderr).splitlines()
    results = [line for line in lines if line.endswith((" LoadSuccessed", " LoadFailed", "Check Over!!!"))]
    errors = [line for line in lines if line.startswith("[error]")]
    return run.returncode, results, errors


PHONE = "13800138000"
DEV_CODE = "123456"   # the development backend's SMS code


def post(port: str, path: str, body: dict) -> dict:
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.load(reply)


def log_in(port: str, settings_file: str) -> dict:
    """Logs PHONE in at the backend and stores the tokens as the game does; returns them."""
    assert post(port, "/common/sms/send", {"action": 3, "phone": PHONE})["code"] == 200
    tokens = post(port, "/api/v1/verify_code/auth", {"phone": PHONE, "code": DEV_CODE})["data"]
    with contextlib.closing(sqlite3.connect(settings_file)) as db:
        db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
        db.execute("PRAGMA user_version = 1")
        for key in ("access_token", "refresh_token"):   # kind 0: text
            db.execute("INSERT INTO settings VALUES (?, 0, ?)", (key, tokens[key]))
        for key in ("expire_at", "refresh_expire_at"):   # kind 1: integer
            db.execute("INSERT INTO settings VALUES (?, 1, ?)", (key, tokens[key]))
        db.commit()
    return tokens


def api(*arguments: str):
    """`content_tools api ARGUMENTS` with a stored login; returns (status, info and error lines, the tokens)."""
    with backend(STORE) as (port, work):
        environment = tool_environment(port, work)
        tokens = log_in(port, environment["GAME_SETTINGS_FILE"])
        run = subprocess.run([TOOL, "api", *arguments, "--frames", "150"], env=environment, capture_output=True,
                             text=True, timeout=120)
    lines = [line for line in (run.stdout + run.stderr).splitlines() if line.startswith(("[info]", "[error]"))]
    return run.returncode, lines, tokens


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


class ContentToolsApi(unittest.TestCase):
    def test_a_clicked_caption_sends_its_request_once_and_logs_the_reply_masked(self):
        status, lines, tokens = api("--click", "获取用户信息")
        self.assertEqual(status, 0)
        self.assertIn("[info] IsTokenValid：True, IsRefreshTokenValid：True", lines)
        info = [line for line in lines if line.startswith("[info] id: ")]
        self.assertEqual(info, ["[info] id: 1,sex: 0,username: ,head_md5: ,phone: 138****8000"],
                         "the tool runs two GUI passes a frame: the click acts in one")
        self.assertIn("[info] star: 0,gold: 0,diamond: 0", lines)
        for line in lines:
            for secret in (PHONE, tokens["access_token"], tokens["refresh_token"]):
                self.assertNotIn(secret, line)

    def test_typing_goes_into_the_unlock_row_before_its_click(self):
        # A grade that is not a whole number sends nothing: the typed "x" reached the grade field.
        status, lines, _tokens = api("--type", "0=x", "--click", "解锁单元")
        self.assertEqual(status, 0)
        self.assertNotIn("[info] 获取课程数据...", lines)
        status, lines, _tokens = api("--type", "0=10,1=1", "--click", "解锁单元")
        self.assertEqual(lines.count("[info] 获取课程数据..."), 1)

    def test_no_caption_or_a_bad_field_is_refused(self):
        for arguments in ([], ["--click", ""], ["--click", "x", "--type", "a=1"], ["--click", "x", "--type", "1"],
                          ["--click", "x", "--type", "99999=1"]):
            run = subprocess.run([TOOL, "api", *arguments], capture_output=True, text=True, timeout=30)
            self.assertEqual(run.returncode, 2, arguments)


if __name__ == "__main__":
    if TOOL is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
