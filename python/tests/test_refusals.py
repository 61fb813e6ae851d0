"""Refusals through Python: the programs' message, file and line for bad
input; TypeError and ValueError naming the argument for bad arguments; and
the interpreter goes on after each."""

import os
import pickle
import warnings

import numpy as np
import pytest

import virtual_borehole as vb
from conftest import DATA, EXAMPLES

RESERVOIR = os.path.join(EXAMPLES, "reservoir")


@pytest.fixture
def demo(monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    return vb.Project("demo.prj")


# (call, file, line, the message's start)
INPUT_REFUSALS = [
    (lambda p: vb.Project("missing.prj"), "missing.prj", 0,
     "cannot open: No such file or directory"),
    (lambda p: vb.Project("../tests/data/outside.prj").sample([1], [1]), "four_by_three_a.grd", 0,
     "cannot open: No such file or directory (slice 0 'Upper', listed on line 2"),
    (lambda p: p.picks("../tests/data/bad-wells.txt"), "../tests/data/bad-wells.txt", 1,
     "expected a well file"),
    (lambda p: vb.Project("reservoir/reservoir.prj").picks("reservoir/survey.csv"),
     "reservoir/survey.csv", 1, "the file is a deviation survey, and no file gives the heads"),
    (lambda p: p.picks([vb.Project("demo.prj") and __import__("pandas").DataFrame({"well": ["A"]})]),
     "wells", 1, "the header names no column md"),
    (lambda p: p.section([(1, 1)]), "", 0, "points: expected at least two points, found 1"),
    (lambda p: p.section([(1, 1), (1, 1)]), "", 0, "points: "),
    (lambda p: p.section([(1, 1), (2, 2)], samples=1), "", 0,
     "samples: expected a count of samples from 2 to 100000, found 1"),
    (lambda p: p.section([(1, 1), (2, 2)], step=-1), "", 0, "step: "),
]


@pytest.mark.parametrize("call, file, line, start", INPUT_REFUSALS)
def test_bad_input_raises_input_error_with_its_file_and_line(demo, call, file, line, start):
    with pytest.raises(vb.InputError) as raised:
        call(demo)
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.file, error.line) == (file, line)
    assert error.message.startswith(start), error.message
    where = file + (f":{line}" if file and line else "")
    assert str(error) == (f"{where}: {error.message}" if where else error.message)
    # The interpreter and the project go on.
    assert len(demo.column(260, 190)) == len(demo)


# (call, the error, the words it starts with)
ARGUMENT_REFUSALS = [
    (lambda p: vb.Project(3), TypeError, "path: expected a str"),
    (lambda p: vb.Project("demo.prj", values="up"), ValueError, "values: expected one of"),
    (lambda p: vb.Project("demo.prj", allow_network="yes"), TypeError, "allow_network:"),
    (lambda p: p.sample("abc", [1.0]), TypeError, "x: expected an array-like"),
    (lambda p: p.sample([1.0], ["a"]), TypeError, "y: expected numbers"),
    (lambda p: p.sample([1.0, 2.0], [1.0]), ValueError, "x and y: expected one length, found 2 and 1"),
    (lambda p: p.sample([[1.0]], [[1.0]]), ValueError, "x: expected a 1-d"),
    (lambda p: p.sample([np.nan], [1.0]), ValueError, "x: expected finite numbers, found nan at index 0"),
    (lambda p: p.sample([1.0], [1.0], ids=["a", "b"]), ValueError, "ids: expected 1 names"),
    (lambda p: p.sample([1.0], [1.0], method="nearest"), ValueError, "method: expected one of"),
    (lambda p: p.sample([1.0], [1.0], layout=3), TypeError, "layout: expected a str"),
    (lambda p: p.sample([1.0], [1.0], columns="x,foo"), ValueError, "columns: unknown column 'foo'"),
    (lambda p: p.sample([1.0], [1.0], columns=["x", 3]), TypeError, "columns:"),
    (lambda p: p.sample([1.0], [1.0], layout="wide", columns="x,name"), ValueError,
     "columns: name is no field of a wide row"),
    (lambda p: p.sample([1.0], [1.0], datum="0"), TypeError, "datum: expected a number"),
    (lambda p: p.column("1", 2), TypeError, "x: expected a number"),
    (lambda p: p.section("0,0:1,1"), TypeError, "points: expected a list"),
    (lambda p: p.section([(0, 0, 0), (1, 1, 1)]), ValueError, "points: expected each point"),
    (lambda p: p.section([(0, 0), (1, 1)], samples="5"), TypeError, "samples: expected an int"),
    (lambda p: p.section([(0, 0), (1, 1)], samples=5, step=1.0), ValueError, "samples and step"),
    (lambda p: p.picks(3), TypeError, "wells: expected paths"),
    (lambda p: p.picks("wells.csv", heads=3), TypeError, "heads: expected a path"),
    (lambda p: p.picks("wells.csv", pick="middle"), ValueError, "pick: expected one of"),
    (lambda p: vb.ensemble(["demo.prj"]), ValueError, "wells and locations: give one"),
    (lambda p: vb.ensemble("demo.prj", locations=([1.0], [1.0])), TypeError, "projects:"),
]


@pytest.mark.parametrize("call, error, start", ARGUMENT_REFUSALS)
def test_bad_arguments_raise_naming_the_argument(demo, call, error, start):
    with pytest.raises(error) as raised:
        call(demo)
    assert not isinstance(raised.value, vb.InputError)
    assert str(raised.value).startswith(start), str(raised.value)


def test_an_empty_list_gives_an_empty_frame_of_the_fields(demo):
    for layout, columns in (("long", ["x", "y", "column", "row", "node", "slice", "name", "value",
                                      "thickness", "status", "low", "high", "thickness_low",
                                      "thickness_high", "id", "depth"]),
                            ("wide", ["x", "y"] + [s.name for s in demo.slices])):
        frame = demo.sample([], np.array([]), layout=layout)
        assert len(frame) == 0 and list(frame.columns) == columns
    # The grids are read all the same, for what they refuse.
    with pytest.raises(vb.InputError):
        vb.Project("../tests/data/outside.prj").sample([], [])


def test_warnings_are_input_warnings_once_a_text(monkeypatch):
    monkeypatch.chdir(RESERVOIR)
    project = vb.Project("reservoir.prj")
    with warnings.catch_warnings(record=True) as said:
        warnings.simplefilter("always")
        project.picks(["survey.csv", "survey.csv"], heads="heads.csv")
    texts = [str(w.message) for w in said]
    assert [w.category for w in said] == [vb.InputWarning]
    assert texts == ["every well lies below every slice, and the values grow down the stack: "
                     "the grids seem to hold depths; give --values depth"]
    with warnings.catch_warnings(record=True) as said:
        warnings.simplefilter("always")
        vb.Project("reservoir.prj", values="depth").picks("survey.csv", heads="heads.csv")
    assert said == []


def test_a_project_pickles_as_its_path_and_options(demo):
    for project in (demo, vb.Project("demo.prj", values="depth", allow_network=True)):
        again = pickle.loads(pickle.dumps(project))
        assert (again.path, again.values, again._allow_network) == \
            (project.path, project.values, project._allow_network)
        assert repr(again) == repr(project)
        assert again.sample([260.0], [190.0]).equals(project.sample([260.0], [190.0]))


def test_repr_and_len_name_the_file_and_the_slices(demo):
    assert len(demo) == 5
    assert repr(demo) == ("Project('demo.prj', slices=['Topsoil', 'Sandstone', 'Shale', "
                          "'Limestone', 'Granite'])")
    assert demo.slices[1] == vb.Slice("Sandstone", "grids/sandstone.grd", (240, 200, 80))


def test_a_misaligned_array_gives_what_an_aligned_one_gives(demo):
    # Regression: an array unpickled on a worker may start at any byte, and
    # was read as doubles where it lay.
    raw = np.zeros(8 * 3 + 1, dtype=np.uint8)
    x = raw[1:].view(np.float64)
    x[:] = [100.0, 260.0, 333.3]
    assert x.ctypes.data % 8 != 0
    assert demo.sample(x, x.copy()).equals(demo.sample(x.copy(), x.copy()))
