"""virtual_borehole: the column of a stack of gridded surfaces, from Python.

The library both programs run, over numpy arrays and pandas frames. A
``Project`` is read once from its project file; it answers the column at a
location (``column``), at many (``sample``), along a line (``section``) and
where deviated wells cross each surface (``picks``), as the programs'
CSV gives them: the same fields under the same names, the same numbers bit
for bit. ``ensemble`` runs one call over many realisations, on the local
cores or a Dask cluster.

Every refusal of input raises ``InputError`` (a ``ValueError``) with the
programs' message, file and line; a wrong argument type raises
``TypeError``, and a bad value ``ValueError``, naming the argument. What the
programs warn of is a warning of category ``InputWarning``, each text once
a call. Nothing is printed, and the process is never ended.

Example::

    >>> import virtual_borehole as vb
    >>> project = vb.Project("demo.prj")
    >>> project.column(1200.0, 3400.0)[["name", "value", "thickness"]]
"""

from ._errors import InputError, InputWarning
from ._project import Project, Slice
from ._ensemble import ensemble

__all__ = ["Project", "Slice", "InputError", "InputWarning", "ensemble"]
