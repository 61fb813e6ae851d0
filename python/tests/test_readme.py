"""The README's Python examples run as written, from the folders it names."""

import os
import re
import subprocess
import sys

import virtual_borehole as vb
from conftest import EXAMPLES, README


def python_blocks():
    with open(README) as f:
        text = f.read()
    section = text[text.index("## From Python"):]
    section = section[:section.index("\n## ", 1)]
    return re.findall(r"```python\n(.*?)```", section, re.S)


def test_the_readme_examples_run_as_written(tmp_path):
    blocks = python_blocks()
    assert len(blocks) == 2
    # The module from where this process imports it, for the workers too.
    # The cluster's own log is kept to its critical records: a worker whose
    # heartbeat meets the scheduler closing logs a traceback on a slow
    # machine (the sanitizer build), which is no fault of the example.
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(vb.__file__)),
               DASK_LOGGING__DISTRIBUTED="critical")
    for i, (block, folder) in enumerate(zip(blocks, (EXAMPLES, os.path.join(EXAMPLES, "reservoir")))):
        script = tmp_path / f"example_{i}.py"
        script.write_text(block)
        done = subprocess.run([sys.executable, str(script)], cwd=folder, text=True, env=env,
                              capture_output=True, timeout=240)
        assert done.returncode == 0, done.stderr
        assert "Traceback" not in done.stderr
