"""A project read once, answering columns, samples, sections and picks as frames."""

import numbers
import os
import warnings
from collections import namedtuple

import numpy as np
import pandas as pd

from . import _core
from ._errors import InputWarning

_LOCATION_FIELDS = _core.field_names()  # the CSV's, distance last
_STATUS = _core.status_names()
_WELL_STATUS = _core.well_status_names()
_WELL_FIELDS = _core.well_field_names()
_TOPS_FIELDS = _core.tops_field_names()
_INDEX_FIELDS = ("column", "row", "node")
_WIDE_OF_LOCATION = ("x", "y", "id", "distance")

Slice = namedtuple("Slice", ["name", "path", "colour"])
Slice.__doc__ = """One surface of a project's stack, as its file lists it.

``name`` as written, ``path`` the grid's path as written (taken from the
working directory), ``colour`` the (red, green, blue) components as written.

Example::

    >>> project.slices[0]
    Slice(name='top', path='top.grd', colour=(255, 0, 0))
"""


def _say(texts, stacklevel=3):
    """Each text once, as a warning of category InputWarning."""
    for text in dict.fromkeys(texts):
        warnings.warn(text, InputWarning, stacklevel=stacklevel)


def _kind(value):
    return type(value).__name__


def _text_argument(name, value, choices):
    if not isinstance(value, str):
        raise TypeError(f"{name}: expected a str, found {_kind(value)}")
    if value not in choices:
        raise ValueError(f"{name}: expected one of {', '.join(choices)}, found {value!r}")
    return value


def _number_argument(name, value, allow_none=True):
    if value is None and allow_none:
        return None
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: expected a number, found {_kind(value)}")
    value = float(value)
    if not np.isfinite(value):
        raise ValueError(f"{name}: expected a finite number, found {value}")
    return value


def _coordinates(name, values):
    """A 1-d float64 array of finite numbers; aligned contiguous float64 is
    taken without a copy."""
    if isinstance(values, (str, bytes)) or values is None or np.ndim(values) == 0:
        raise TypeError(f"{name}: expected an array-like of numbers, found {_kind(values)}")
    array = np.asarray(values)
    if array.size == 0:
        return np.empty(0, dtype=np.float64)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{name}: expected numbers, found an array of {array.dtype}")
    if array.ndim != 1:
        raise ValueError(f"{name}: expected a 1-d array-like, found {array.ndim} dimensions")
    # Aligned too: an array unpickled on a worker may lie at any byte.
    array = np.require(array, dtype=np.float64, requirements=["C_CONTIGUOUS", "ALIGNED"])
    finite = np.isfinite(array)
    if not finite.all():
        i = int(np.argmin(finite))
        raise ValueError(f"{name}: expected finite numbers, found {array[i]} at index {i}")
    return array


def _columns_argument(columns, names):
    """The fields columns names among names, in its order, as --columns
    takes them; None for every field."""
    if columns is None:
        return None
    if isinstance(columns, str):
        text = columns
    else:
        try:
            columns = list(columns)
        except TypeError:
            raise TypeError(f"columns: expected a list of field names, found {_kind(columns)}") from None
        if not all(isinstance(c, str) for c in columns):
            raise TypeError("columns: expected field names as str")
        text = ",".join(columns)
    return [names[i] for i in _core.choose_fields(text, names)]


def _frame(names, arrays):
    """A frame of the arrays under names (which may repeat), without a copy
    where pandas allows."""
    frame = pd.DataFrame(dict(enumerate(arrays)), copy=False)
    frame.columns = list(names)
    return frame


def _location_array(d, field, rows, slice_names, ids, slices, every=slice(None)):
    """One field of location records as a frame's column; every picks the
    rows (one slice's, for a wide layout)."""
    if field == "name":
        return np.array(slice_names, dtype=object)[np.tile(np.arange(slices), rows // max(slices, 1))]
    if field == "id":
        return np.repeat(ids, slices) if slices else ids[:0]
    dtypes = {"column": np.int64, "row": np.int64, "node": np.int64, "slice": np.int32,
              "status": np.uint8}
    values = d.get(field)
    if values is None:
        values = np.empty(0, dtype=dtypes.get(field, np.float64))
    values = values[every]
    if field == "status":
        return pd.Categorical.from_codes(values.astype(np.int8), categories=_STATUS)
    if field in _INDEX_FIELDS:
        return pd.arrays.IntegerArray(np.ascontiguousarray(values), values < 0)
    return values


class Project:
    """A project file read once: its stack of gridded surfaces.

    ``Project(path, *, values=None, allow_network=False)`` reads the project
    file as the programs do (its grids are read by each call, not here).
    ``values`` is ``"elevation"`` (values grow upward) or ``"depth"`` (they
    grow downward): the programs' ``--values``; None reads them as the
    file's values line declares, else as elevations. ``allow_network`` lets
    grid paths name GDAL's network file systems (``--allow-network``).

    ``len(project)`` is its slice count, ``project.slices`` its slices. A
    project pickles as its path and options: it travels to worker
    processes, which read the file again (from their working directory).

    Raises InputError for a project file the programs refuse.

    Example::

        >>> project = vb.Project("demo.prj")
        >>> len(project), project.slices[0].name
        (4, 'top')
    """

    def __init__(self, path, *, values=None, allow_network=False):
        if not isinstance(path, (str, os.PathLike)):
            raise TypeError(f"path: expected a str or os.PathLike, found {_kind(path)}")
        if values is not None:
            _text_argument("values", values, ("elevation", "depth"))
        if not isinstance(allow_network, bool):
            raise TypeError(f"allow_network: expected a bool, found {_kind(allow_network)}")
        self._path = os.fspath(path)
        self._values = values
        self._allow_network = allow_network
        self._core = _core.Project(self._path, values, allow_network)
        self._slices = [Slice(n, p, tuple(c)) for n, p, c in self._core.slices()]
        _say(self._core.warnings())

    def __reduce__(self):
        return (_restore, (self._path, self._values, self._allow_network))

    def __len__(self):
        return len(self._slices)

    def __repr__(self):
        names = [s.name for s in self._slices]
        return f"Project({self._path!r}, slices={names!r})"

    @property
    def path(self):
        """The project file's path, as given.

        Example::

            >>> vb.Project("demo.prj").path
            'demo.prj'
        """
        return self._path

    @property
    def values(self):
        """The sense the calls read the values in: "elevation" or "depth".

        Example::

            >>> vb.Project("depths.prj", values="depth").values
            'depth'
        """
        return self._core.values

    @property
    def slices(self):
        """The slices, top first, as Slice(name, path, colour).

        Example::

            >>> [s.name for s in project.slices]
            ['top', 'middle', 'base']
        """
        return list(self._slices)

    # The calls, each made of an inner one that returns its warnings, which
    # the ensemble gathers from its tasks, and the outer one that says them.

    def column(self, x, y, *, method="cell", datum=None):
        """The column at one location: a frame of a row per slice, with the
        fields of the programs' CSV (x, y, column, row, node, slice, name,
        value, thickness, status, low, high, thickness_low, thickness_high,
        id, depth). A blank or outside value is NaN, an outside index <NA>;
        status is a categorical of ok, blank, crossing and outside.

        ``method`` is "cell" (the node of the cell that holds the location)
        or "bilinear"; ``datum`` the level depths are taken from (None:
        slice 0's value). Raises InputError for a grid that cannot be read.

        Example::

            >>> project.column(1200.0, 3400.0)[["name", "value", "status"]]
        """
        x = _number_argument("x", x, allow_none=False)
        y = _number_argument("y", y, allow_none=False)
        return self.sample([x], [y], method=method, datum=datum)

    def sample(self, x, y, *, ids=None, method="cell", layout="long", columns=None, datum=None):
        """The records at many locations (x[i], y[i]), as ``--locations``
        gives them.

        ``x`` and ``y`` are array-likes of one length (numpy float64 is
        taken without a copy); ``ids`` names each location (its id field).
        ``layout="long"`` gives a row per slice of each location, the
        fields of ``column``; ``layout="wide"`` a row per location, with x,
        y, id (when ids are given) and each slice's value in a column named
        after it. ``columns`` picks the fields as ``--columns`` does (in a
        wide layout, each slice's fields are NAME_FIELD, its value NAME).
        An empty list gives an empty frame (the grids are read all the
        same, for what they refuse). A location outside a grid keeps its
        rows, marked outside.

        Example::

            >>> import numpy as np
            >>> x = np.linspace(1000.0, 2000.0, 5)
            >>> project.sample(x, np.full(5, 3400.0), layout="wide")
        """
        frame, texts = self._sample(x, y, ids=ids, method=method, layout=layout,
                                    columns=columns, datum=datum)
        _say(texts)
        return frame

    def _sample(self, x, y, *, ids=None, method="cell", layout="long", columns=None, datum=None):
        x = _coordinates("x", x)
        y = _coordinates("y", y)
        if len(x) != len(y):
            raise ValueError(f"x and y: expected one length, found {len(x)} and {len(y)}")
        ids = self._ids(ids, len(x))
        layout = _text_argument("layout", layout, ("long", "wide"))
        _text_argument("method", method, ("cell", "bilinear"))
        datum = _number_argument("datum", datum)
        fields = self._location_fields(columns, layout, section=False, named=ids is not None)
        d = self._core.sample(x, y, method, datum, fields)
        return self._location_frame(d, fields, layout, ids), d["warnings"]

    def section(self, points, *, samples=None, step=None, method="cell", layout="long",
                columns=None, datum=None):
        """The records of a section along the line through points, as
        ``--along`` gives them: each sample's fields as ``column``'s, and its
        ``distance`` along the line.

        ``points`` is ``[(x, y), ...]``, two at least. ``samples`` (200 when
        neither is given) spaces that many samples evenly, both ends
        included; ``step`` takes one every step map units instead. Every
        vertex is a sample too. Samples outside a grid are gaps, warned of
        once a grid.

        Example::

            >>> project.section([(1000.0, 3400.0), (2000.0, 3400.0)], samples=11)
        """
        frame, texts = self._section(points, samples=samples, step=step, method=method,
                                     layout=layout, columns=columns, datum=datum)
        _say(texts)
        return frame

    def _section(self, points, *, samples=None, step=None, method="cell", layout="long",
                 columns=None, datum=None):
        if isinstance(points, (str, bytes)):
            raise TypeError(f"points: expected a list of (x, y) pairs, found {_kind(points)}")
        try:
            pairs = [tuple(p) for p in points]
        except TypeError:
            raise TypeError(f"points: expected a list of (x, y) pairs, found {_kind(points)}") from None
        if any(len(p) != 2 for p in pairs):
            raise ValueError("points: expected each point as a pair (x, y)")
        pairs = [(_number_argument("points", px, False), _number_argument("points", py, False))
                 for px, py in pairs]
        if samples is not None and step is not None:
            raise ValueError("samples and step: give one of them, not both")
        if samples is not None and (isinstance(samples, bool) or not isinstance(samples, numbers.Integral)):
            raise TypeError(f"samples: expected an int, found {_kind(samples)}")
        step = _number_argument("step", step)
        layout = _text_argument("layout", layout, ("long", "wide"))
        _text_argument("method", method, ("cell", "bilinear"))
        datum = _number_argument("datum", datum)
        fields = self._location_fields(columns, layout, section=True, named=False)
        d = self._core.section(pairs, 200 if samples is None else int(samples), step,
                               method, datum, fields)
        return self._location_frame(d, fields, layout, None), d["warnings"]

    def picks(self, wells, *, heads=None, method="bilinear", layout="long", columns=None,
              pick="first"):
        """Where deviated wells cross each surface, as ``--wells`` gives it:
        a row per record (well, slice, name, md, x, y, z, direction, status,
        tvd, md_from, md_to), each pick where the path crosses the slice's
        surface, or why it never does (above, below, outside, blank).

        ``wells`` is a well file's path (RMS well ASCII, a well trace, a CSV
        path or survey), a list of them, or a DataFrame laid out as such a
        CSV: a path (well, md, x, y, and z, tvdss, or tvd with kb) or a
        survey (well, md, inc, azi, with ``heads``: a path or a frame of
        well, x, y, kb). ``layout="wide"`` gives the table of tops: a row
        per well, each slice's md and tvdss (``columns`` picks among md,
        tvdss, x, y, z, tvd, direction, status), ``pick`` choosing which of
        a slice's picks stands for it: "first", "last" or "deepest".

        Example::

            >>> project.picks("wells.csv", layout="wide")
        """
        frame, texts = self._picks(wells, heads=heads, method=method, layout=layout,
                                   columns=columns, pick=pick)
        _say(texts)
        return frame

    def _picks(self, wells, *, heads=None, method="bilinear", layout="long", columns=None,
               pick="first"):
        files, texts = _well_sources(wells)
        heads_file, heads_text = "", ""
        if heads is not None:
            if isinstance(heads, pd.DataFrame):
                heads_text = heads.to_csv(index=False)
            elif isinstance(heads, (str, os.PathLike)):
                heads_file = os.fspath(heads)
            else:
                raise TypeError(f"heads: expected a path or a DataFrame, found {_kind(heads)}")
        layout = _text_argument("layout", layout, ("long", "wide"))
        _text_argument("method", method, ("cell", "bilinear"))
        _text_argument("pick", pick, ("first", "last", "deepest"))
        names = _TOPS_FIELDS if layout == "wide" else _WELL_FIELDS
        chosen = _columns_argument(columns, names)
        d = self._core.picks(files, texts, heads_file, heads_text, method, pick)
        if layout == "wide":
            return self._tops_frame(d, chosen), d["warnings"]
        return self._wells_frame(d, chosen or _WELL_FIELDS), d["warnings"]

    def _ids(self, ids, count):
        if ids is None:
            return None
        if isinstance(ids, (str, bytes)) or np.ndim(ids) != 1:
            raise TypeError(f"ids: expected an array-like of names, found {_kind(ids)}")
        ids = np.asarray([str(i) for i in ids], dtype=object)
        if len(ids) != count:
            raise ValueError(f"ids: expected {count} names, one a location, found {len(ids)}")
        return ids

    def _location_fields(self, columns, layout, section, named):
        names = _LOCATION_FIELDS if section else _LOCATION_FIELDS[:-1]
        chosen = _columns_argument(columns, names)
        if layout == "long":
            return chosen or list(names)
        if chosen is None:
            chosen = ["x", "y"] + (["id"] if named else []) + (["distance"] if section else [])
            return chosen + ["value"]
        for field in chosen:
            if field in ("slice", "name"):
                raise ValueError(f"columns: {field} is no field of a wide row: each slice's "
                                 "fields are its columns, named after it")
        return chosen

    def _location_frame(self, d, fields, layout, ids):
        slices, locations = d["slices"], d["locations"]
        names = [s.name for s in self._slices]
        if ids is None:
            ids = np.full(locations, None, dtype=object)
        if layout == "long":
            rows = slices * locations
            arrays = [_location_array(d, f, rows, names, ids, slices) for f in fields]
            return _frame(fields, arrays)
        headings, arrays = [], []
        for f in fields:
            if f in _WIDE_OF_LOCATION:
                headings.append(f)
                arrays.append(ids if f == "id" else
                              _location_array(d, f, locations, names, ids, slices,
                                              slice(0, None, max(slices, 1))))
        for k, name in enumerate(self._core.wide_slice_names()):
            for f in fields:
                if f in _WIDE_OF_LOCATION:
                    continue
                headings.append(name if f == "value" else f"{name}_{f}")
                arrays.append(_location_array(d, f, locations, names, ids, slices,
                                              slice(k, None, slices)))
        return _frame(headings, arrays)

    def _wells_frame(self, d, fields):
        names = np.array([s.name for s in self._slices] or [""], dtype=object)
        wells = np.array(d["wells"] or [""], dtype=object)
        columns = {
            "well": lambda: wells[d["well"]],
            "slice": lambda: d["slice"],
            "name": lambda: names[d["slice"]],
            "direction": lambda: pd.Categorical.from_codes(d["down"], categories=["up", "down"]),
            "status": lambda: pd.Categorical.from_codes(d["status"].astype(np.int8),
                                                        categories=_WELL_STATUS),
        }
        arrays = [columns[f]() if f in columns else d[f] for f in fields]
        return _frame(fields, arrays)

    def _tops_frame(self, d, chosen):
        chosen = chosen or ["well", "md", "tvdss"]
        wells, slices, tops = d["wells"], d["slices"], d["tops"]
        headings, arrays = [], []
        if "well" in chosen:
            for f in chosen:
                if f == "well":
                    headings.append("well")
                    arrays.append(np.array(wells, dtype=object))
        for k, name in enumerate(self._core.wide_slice_names()):
            rows = tops[k::slices] if slices else tops[:0]
            there = rows >= 0
            at = np.where(there, rows, 0)
            for f in chosen:
                if f == "well":
                    continue
                headings.append(f"{name}_{f}")
                if f == "direction":
                    codes = np.where(there, d["down"][at] if len(d["down"]) else -1, -1)
                    arrays.append(pd.Categorical.from_codes(codes.astype(np.int8),
                                                            categories=["up", "down"]))
                elif f == "status":
                    codes = np.where(there, d["status"][at].astype(np.int8) if len(d["status"]) else -1, -1)
                    arrays.append(pd.Categorical.from_codes(codes.astype(np.int8),
                                                            categories=_WELL_STATUS))
                else:
                    values = d[f][at] if len(d[f]) else np.zeros(len(rows))
                    arrays.append(np.where(there, values, np.nan))
        return _frame(headings, arrays)


def _well_sources(wells):
    """The files and the texts (with their labels) of a picks call's wells."""
    if isinstance(wells, (str, os.PathLike, pd.DataFrame)):
        wells = [wells]
    try:
        wells = list(wells)
    except TypeError:
        raise TypeError(f"wells: expected paths or DataFrames, found {_kind(wells)}") from None
    files, texts = [], []
    for i, w in enumerate(wells):
        if isinstance(w, pd.DataFrame):
            texts.append((w.to_csv(index=False), "wells" if len(wells) == 1 else f"wells[{i}]"))
        elif isinstance(w, (str, os.PathLike)):
            files.append(os.fspath(w))
        else:
            raise TypeError(f"wells: expected paths or DataFrames, found {_kind(w)}")
    return files, texts


def _restore(path, values, allow_network):
    return Project(path, values=values, allow_network=allow_network)
