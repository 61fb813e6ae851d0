"""Every call against the command line's CSV on the same input: the demo,
the reservoir's wells and a rotated stack of depths with a blank and a
crossing."""

import numpy as np
import pandas as pd
import pytest

import virtual_borehole as vb
from conftest import EXAMPLES, ROTATED, assert_same, run_log

import os

RESERVOIR = os.path.join(EXAMPLES, "reservoir")

# Locations inside, on a node, and outside each stack.
SITES = {
    EXAMPLES: ("demo.prj", [100.0, 260.0, 333.3, 5000.0], [100.0, 190.0, 77.7, 5.0]),
    ROTATED: ("rotated.prj", [1040.0, 1060.0, 1010.0, 1000.0, 1033.3],
              [2060.0, 2065.0, 2001.0, 2100.0, 2041.7]),
}


def at_options(x, y):
    return [a for i in range(len(x)) for a in ("--at", f"{x[i]!r},{y[i]!r}")]


@pytest.fixture(params=sorted(SITES), ids=["demo", "rotated"])
def stack(request, monkeypatch):
    folder = request.param
    monkeypatch.chdir(folder)
    name, x, y = SITES[folder]
    return folder, name, vb.Project(name), x, y


@pytest.mark.parametrize("method", ["cell", "bilinear"])
@pytest.mark.parametrize("layout, columns", [
    ("long", None),
    ("long", "x,y,value"),
    ("long", "status,depth,node,node"),
    ("wide", None),
    ("wide", "x,y,value,status,thickness_low,depth,column"),
])
def test_sample_gives_the_records_of_locations(stack, method, layout, columns):
    folder, name, project, x, y = stack
    arguments = [name, *at_options(x, y), "--format", "csv", "--method", method,
                 "--layout", layout]
    if columns:
        arguments += ["--columns", columns]
    frame = project.sample(np.array(x), y, method=method, layout=layout, columns=columns)
    assert_same(frame, run_log(folder, *arguments))


def test_sample_names_locations_and_takes_a_datum(stack):
    folder, name, project, x, y = stack
    ids = [f"site {i}" for i in range(len(x))]
    listing = "x,y,id\n" + "".join(f"{x[i]!r},{y[i]!r},{ids[i]}\n" for i in range(len(x)))
    with open("sites.csv", "w") as f:
        f.write(listing)
    try:
        for layout in ("long", "wide"):
            frame = project.sample(x, y, ids=ids, layout=layout, datum=1234.5)
            assert_same(frame, run_log(folder, name, "--locations", "sites.csv", "--format", "csv",
                                       "--layout", layout, "--datum", "1234.5"))
    finally:
        os.remove("sites.csv")


def test_column_is_the_record_of_one_location(stack):
    folder, name, project, x, y = stack
    frame = project.column(x[0], y[0], method="bilinear")
    assert_same(frame, run_log(folder, name, "--at", f"{x[0]!r},{y[0]!r}", "--format", "csv",
                               "--method", "bilinear"))
    assert isinstance(frame["status"].dtype, pd.CategoricalDtype)


@pytest.mark.parametrize("sampling, arguments", [
    ({"samples": 7}, ["--samples", "7"]),
    ({"step": 9.5}, ["--step", "9.5"]),
    ({}, []),
])
def test_section_gives_the_records_along_a_line(stack, sampling, arguments):
    folder, name, project, x, y = stack
    points = list(zip(x[:3], y[:3]))
    line = ":".join(f"{px!r},{py!r}" for px, py in points)
    frame = project.section(points, **sampling)
    assert_same(frame, run_log(folder, name, "--along", line, "--format", "csv", *arguments))


@pytest.mark.parametrize("folder, name, wells, heads", [
    (RESERVOIR, "reservoir.prj", ["survey.csv", "horizontal.csv", "R6.w"], "heads.csv"),
    (ROTATED, "rotated.prj", ["wells.csv"], None),
])
@pytest.mark.parametrize("layout, columns, pick", [
    ("long", None, "first"),
    ("long", "well,md,status,direction,tvd", "first"),
    ("wide", None, "first"),
    ("wide", "well,md,tvdss,x,y,z,tvd,direction,status", "deepest"),
    ("wide", "status,md", "last"),
])
def test_picks_give_the_records_of_wells(monkeypatch, folder, name, wells, heads, layout,
                                         columns, pick):
    monkeypatch.chdir(folder)
    project = vb.Project(name)
    arguments = [name, "--wells", *wells, "--format", "csv", "--layout", layout]
    arguments += ["--heads", heads] if heads else []
    arguments += ["--columns", columns] if columns else []
    arguments += ["--pick", pick] if layout == "wide" else []
    with _quiet():
        frame = project.picks(wells, heads=heads, layout=layout, columns=columns, pick=pick)
    assert_same(frame, run_log(folder, *arguments))


def test_picks_of_frames_are_those_of_their_files(monkeypatch):
    monkeypatch.chdir(RESERVOIR)
    project = vb.Project("reservoir.prj")
    with _quiet():
        files = project.picks(["survey.csv", "horizontal.csv"], heads="heads.csv")
        frames = project.picks([pd.read_csv("survey.csv"), pd.read_csv("horizontal.csv")],
                               heads=pd.read_csv("heads.csv"))
    pd.testing.assert_frame_equal(files, frames)


class _quiet:
    """Keeps the reservoir's warning of depths from the test's output."""

    def __enter__(self):
        import warnings
        self._catch = warnings.catch_warnings()
        self._catch.__enter__()
        warnings.simplefilter("ignore", vb.InputWarning)

    def __exit__(self, *exc):
        return self._catch.__exit__(*exc)
