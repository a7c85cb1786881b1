import { TriangleAlert } from "lucide-react";
import { Component, type ReactNode } from "react";
import { errorText } from "@/core/invoke";
import { Button } from "./Button";
import styles from "./ErrorBoundary.module.css";

const TEXT =
  "L'écran n'a pas pu s'afficher. Vos données ne sont pas perdues : réessayez, et si cela se reproduit, " +
  "transmettez le message ci-dessous à l'assistance Tavrelis.";

/** Takes the place of the whole application when drawing fails. Trying again mounts it anew. */
export class ErrorBoundary extends Component<
  { children: ReactNode; text?: string },
  { failure: string | null }
> {
  override state = { failure: null };

  static getDerivedStateFromError(error: unknown) {
    return { failure: errorText(error) };
  }

  override render() {
    if (this.state.failure === null) return this.props.children;
    return (
      <main className={styles.panel}>
        <TriangleAlert size={36} />
        <h1>Un imprévu d'affichage</h1>
        <p>{this.props.text ?? TEXT}</p>
        <pre>
          <code>{this.state.failure}</code>
        </pre>
        <Button variant="primary" onClick={() => this.setState({ failure: null })}>
          Réessayer
        </Button>
      </main>
    );
  }
}
