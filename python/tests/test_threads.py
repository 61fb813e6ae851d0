"""Two threads that sample two projects at once get what each gets alone."""

import threading

import numpy as np

import virtual_borehole as vb
from conftest import EXAMPLES, ROTATED, absolute_project


def test_two_threads_give_what_each_gives_alone(tmp_path):
    rng = np.random.default_rng(7)
    n = 300_000
    calls = [
        (vb.Project(absolute_project(EXAMPLES, "demo.prj", tmp_path)),
         rng.uniform(-10, 410, n), rng.uniform(-10, 410, n), "bilinear"),
        (vb.Project(absolute_project(ROTATED, "rotated.prj", tmp_path)),
         rng.uniform(990, 1140, n), rng.uniform(1990, 2100, n), "cell"),
    ]
    alone = [p.sample(x, y, method=m) for p, x, y, m in calls]
    together = [None, None]

    def run(i):
        p, x, y, m = calls[i]
        together[i] = p.sample(x, y, method=m)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        assert b is not None and a.equals(b)
