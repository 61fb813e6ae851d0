"""vb.ensemble equals the loop over its realisations: in threads, and on a
LocalCluster of two worker processes."""

import os
import warnings

import pandas as pd
import pytest

import virtual_borehole as vb
from conftest import EXAMPLES, ROTATED, absolute_project

RESERVOIR = os.path.join(EXAMPLES, "reservoir")


@pytest.fixture(scope="module")
def realisations(tmp_path_factory):
    """Three stacks that differ: the reservoir, the same read as depths, and
    its slices listed the other way up."""
    folder = tmp_path_factory.mktemp("realisations")
    first = absolute_project(RESERVOIR, "reservoir.prj", folder)
    with open(first) as f:
        lines = f.read().split("\n")
    flipped = os.path.join(str(folder), "flipped.prj")
    with open(flipped, "w") as f:
        f.write("\n".join([lines[0], *reversed(lines[1:5]), *lines[5:]]))
    projects = [vb.Project(first), vb.Project(first, values="depth"), flipped]
    wells = [os.path.join(RESERVOIR, w) for w in ("horizontal.csv", "R6.w")]
    return projects, wells, folder


def loop(projects, labels, call):
    frames = []
    for label, project in zip(labels, projects):
        frame = call(project if isinstance(project, vb.Project) else vb.Project(project))
        frame.insert(0, "realisation", label)
        frames.append(frame)
    return pd.concat(frames, ignore_index=True)


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    # The workers import the module from where this process does.
    here = os.path.dirname(os.path.dirname(os.path.abspath(vb.__file__)))
    path = os.environ.get("PYTHONPATH", "")
    os.environ["PYTHONPATH"] = here + (os.pathsep + path if path else "")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                           host="127.0.0.1", dashboard_address=None)
    with cluster, distributed.Client(cluster) as c:
        yield c


def test_the_picks_of_an_ensemble_are_the_loops(realisations, client):
    projects, wells, _ = realisations
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vb.InputWarning)
        expected = loop(projects, [0, 1, 2], lambda p: p.picks(wells))
        for c in (None, client):
            got = vb.ensemble(projects, wells=wells, client=c)
            pd.testing.assert_frame_equal(got, expected)
        labelled = vb.ensemble(dict(zip(["p10", "p50", "p90"], projects)), wells=wells,
                               client=client, layout="wide")
    assert list(labelled["realisation"].unique()) == ["p10", "p50", "p90"]
    assert labelled.shape[0] == 3 * 2


def test_the_samples_of_an_ensemble_are_the_loops(client, tmp_path):
    projects = [absolute_project(EXAMPLES, "demo.prj", tmp_path),
                absolute_project(ROTATED, "rotated.prj", tmp_path)]
    x, y = [100.0, 1040.0, 260.0], [100.0, 2060.0, 190.0]
    locations = pd.DataFrame({"x": x, "y": y, "id": ["a", "b", "c"]})
    expected = loop(projects, [0, 1], lambda p: p.sample(x, y, ids=["a", "b", "c"],
                                                         method="bilinear"))
    for c in (None, client):
        got = vb.ensemble(projects, locations=locations, client=c, method="bilinear")
        pd.testing.assert_frame_equal(got, expected)


def test_a_warning_on_a_worker_is_said_here(realisations, client):
    projects, wells, _ = realisations
    with warnings.catch_warnings(record=True) as said:
        warnings.simplefilter("always")
        vb.ensemble(projects[:1], wells=wells, client=client)
    assert [w.category for w in said] == [vb.InputWarning]
