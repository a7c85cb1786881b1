/**
 * A failure of the lens engine. The status is 400 for a missing or forbidden input, 422 for a value missing
 * from an abacus, 500 for an internal impossibility and 501 for a combination the model does not offer.
 */
export class OrvaneError extends Error {
  override name = "OrvaneError";

  constructor(
    message: string,
    readonly status = 400,
  ) {
    super(message);
  }
}
