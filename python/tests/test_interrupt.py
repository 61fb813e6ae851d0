"""Ctrl-C stops a long call with KeyboardInterrupt, and leaves the project
whole: the next call gives what it gave before."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import virtual_borehole as vb
from conftest import EXAMPLES, absolute_project


def test_ctrl_c_stops_a_long_sample(tmp_path):
    project = vb.Project(absolute_project(EXAMPLES, "demo.prj", tmp_path))
    n = 2_000_000
    x = np.linspace(0.0, 400.0, n)
    y = np.linspace(400.0, 0.0, n)
    start = time.monotonic()
    whole = project.sample(x, y, columns=["value"])
    took = time.monotonic() - start
    # Ctrl-C a tenth of the way in: the call stops well before its end.
    timer = threading.Timer(took / 10, os.kill, (os.getpid(), signal.SIGINT))
    start = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        project.sample(x, y, columns=["value"])
    stopped = time.monotonic() - start
    timer.join()
    assert stopped < took / 2, (stopped, took)
    assert project.sample(x, y, columns=["value"]).equals(whole)
