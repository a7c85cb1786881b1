/** What follows the last ":" of an id: the model, material or colour key. */
export const lastSegment = (id: string): string => id.slice(id.lastIndexOf(":") + 1);

/** "foo_bar" gives "Foo Bar": how a key without a label is shown. */
export const titleCase = (key: string): string =>
  key.replaceAll("_", " ").replace(/(^| )\S/g, (start) => start.toUpperCase());
